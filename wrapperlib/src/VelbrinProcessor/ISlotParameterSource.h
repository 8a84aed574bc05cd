#pragma once

#include <cstdint>

namespace Velbrin::WrapperLib
{

// The controller's view of one slot's parameters while values are bound,
// applied or read back: the slot's instrument key and index, and the current
// value and changed mark of each parameter by descriptor index (a host-visible
// position, or an internal position with the sign bit).
class ISlotParameterSource
{
public:
    virtual ~ISlotParameterSource() = default;

    virtual std::uint32_t GetInstrumentKey() const = 0;
    virtual std::uint32_t GetSlotIndex() const = 0;
    virtual float GetFloatValue(std::uint32_t descriptorIndex) const = 0;
    // False when the parameter holds no data.
    virtual bool GetDataValue(std::uint32_t descriptorIndex, const void*& data, std::uint32_t& size) const = 0;
    // Set since the preset was loaded.
    virtual bool IsChanged(std::uint32_t descriptorIndex) const = 0;
};

// Called, when enabled, at the three points of a preset application.
struct PresetNotification
{
    void* mUserData = nullptr;
    void (*mFunction)(void* userData) = nullptr;
    bool mEnabled = false;

    void operator()() const
    {
        if (mEnabled && mFunction != nullptr)
            mFunction(mUserData);
    }
};

} // namespace Velbrin::WrapperLib

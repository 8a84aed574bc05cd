#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Velbrin::WrapperLib
{

// A parameter id and a value.
struct MappedValue
{
    std::int32_t mId = -1;
    float mValue = 0.0f;
};

// A list of mapped targets with fixed room, filled on the audio thread.
class MappedValueList
{
public:
    static constexpr std::size_t kCapacity = 100;

    void Clear() noexcept { mCount = 0; }
    bool Add(std::int32_t id, float value) noexcept
    {
        if (mCount == kCapacity)
            return false;
        mValues[mCount++] = {id, value};
        return true;
    }
    void RemoveAt(std::size_t index) noexcept
    {
        for (std::size_t i = index + 1; i < mCount; ++i)
            mValues[i - 1] = mValues[i];
        --mCount;
    }
    std::size_t Size() const noexcept { return mCount; }
    MappedValue& operator[](std::size_t index) noexcept { return mValues[index]; }
    const MappedValue& operator[](std::size_t index) const noexcept { return mValues[index]; }

private:
    std::array<MappedValue, kCapacity> mValues{};
    std::size_t mCount = 0;
};

// Cached current values by parameter id, as processing keeps them.
class IEngineValueCache
{
public:
    virtual ~IEngineValueCache() = default;
    virtual std::optional<float> GetCachedValue(std::uint32_t paramId) const = 0;
};

// What processing needs of the macro mapping manager on the audio thread.
class IParamMappingSource
{
public:
    virtual ~IParamMappingSource() = default;

    // True once when the manager asked for the accumulation state to be reset.
    virtual bool TakeResetRequest() = 0;
    // Collects and evaluates the targets of a changed parameter into the list.
    virtual void CollectTargets(std::uint32_t paramId, float value, const IEngineValueCache& caches,
                                MappedValueList& targets) = 0;
    // The target of a relative mapping source, none when it has none.
    virtual std::optional<std::uint32_t> GetRelativeTarget(std::uint32_t sourceId) = 0;
    // The accumulated base of a target on first use.
    virtual float GetInitialAccumulatedValue(std::uint32_t targetId) = 0;
};

} // namespace Velbrin::WrapperLib

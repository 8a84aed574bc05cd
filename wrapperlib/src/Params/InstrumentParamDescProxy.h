#pragma once
// The controller's entry from parameter ids to slots and descriptors.
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <cstdint>

namespace Velbrin::WrapperLib {

class InstrumentParamDescProxy {
public:
    // Slot = (id without bit 31) / 1,000,000, always written; false (and an error log)
    // when the slot is not below mSlotNb.
    bool GetSlotIdFromParamId(std::uint32_t id, int& outSlotId) const;
    // The descriptor of an instrument-local id of the key; this proxy's default
    // descriptor (empty name) when the key has no container.
    const ParamDescriptor& GetDescriptor(std::int32_t key, std::uint32_t id) const;
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }

    std::uint32_t mSlotNb = kNbParamSlots;

private:
    ParamDescriptor mDefaultDescriptor;
};

} // namespace Velbrin::WrapperLib

#pragma once
// Parameter ids: bit 31 marks an internal parameter, the other bits hold
// slot x 1,000,000 + the parameter's index in its instrument's list; all bits set = none.
#include <cstdint>

namespace Velbrin::WrapperLib {

inline constexpr std::uint32_t kNoParamId = 0xFFFFFFFFu;
inline constexpr std::uint32_t kParamIdSlotStride = 1000000u;
inline constexpr std::uint32_t kNbParamSlots = 3;

namespace InternalParamIds {

inline constexpr std::uint32_t kInternalBit = 0x80000000u;

constexpr bool IsInternalParam(std::uint32_t id) { return (id & kInternalBit) != 0; }
// The id without bit 31.
constexpr std::uint32_t GetParamIndex(std::uint32_t id) { return id & ~kInternalBit; }
// The instrument-local id of the internal parameter at an index of the internal list.
constexpr std::uint32_t MakeInternalId(std::uint32_t index) { return index | kInternalBit; }

} // namespace InternalParamIds

// The slot of a parameter id (not range-checked).
constexpr std::uint32_t GetSlotOfParamId(std::uint32_t id)
{
    return InternalParamIds::GetParamIndex(id) / kParamIdSlotStride;
}
// The position of the parameter in its slot's internal or host-visible list.
constexpr std::uint32_t GetIndexInSlot(std::uint32_t id)
{
    return InternalParamIds::GetParamIndex(id) % kParamIdSlotStride;
}
// The instrument-local id (index, with bit 31 for an internal parameter) of a parameter id.
constexpr std::uint32_t GetInstrumentLocalId(std::uint32_t id)
{
    return GetIndexInSlot(id) | (id & InternalParamIds::kInternalBit);
}
// The parameter id of an instrument-local id in a slot; bit 31 is kept.
constexpr std::uint32_t MakeSlotParamId(std::uint32_t slot, std::uint32_t instrumentLocalId)
{
    return instrumentLocalId + slot * kParamIdSlotStride;
}

} // namespace Velbrin::WrapperLib

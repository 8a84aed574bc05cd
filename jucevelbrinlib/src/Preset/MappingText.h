#pragma once
// Text parameters that hold a parameter or hardware-mapping number in the first four
// bytes of their value, as a 32-bit little-endian number.
#include <cstdint>
#include <optional>
#include <string>

namespace Velbrin::JuceVelbrinLib {

// The value that means "no target".
inline constexpr uint32_t kNoMappingTarget = 0xFFFFFFFFu;
// Flag carried with an index by the mapping rebase.
inline constexpr uint32_t kMappingFlagBit = 0x80000000u;

// The number in the first four bytes; none for a value shorter than four bytes, which
// the mapping rules then leave as it is.
std::optional<uint32_t> ReadMappingNumber(const std::string& value);

// The four little-endian bytes of the number (what the rules store as the whole value).
std::string MappingNumberText(uint32_t number);

} // namespace Velbrin::JuceVelbrinLib

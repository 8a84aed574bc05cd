#pragma once
// The CRC-32 checksum of the zip format (reflected polynomial 0x04C11DB7,
// initial value and final complement 0xFFFFFFFF).
#include <cstdint>
#include <string_view>

namespace Velbrin::zip {

// Checksum of a whole buffer.
uint32_t Crc32(std::string_view data);

// Continues a checksum: Crc32Update(Crc32Update(0, a), b) == Crc32(a + b).
uint32_t Crc32Update(uint32_t crc, std::string_view data);

} // namespace Velbrin::zip

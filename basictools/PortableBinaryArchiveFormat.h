#pragma once
// What the portable binary archives agree on: the endian flags, the header's
// signature and format version, and the width-independent integer encoding.
#include <cstdint>

namespace Velbrin {

// Archive flags of our own, beside Boost.Serialization's (no_header = 1).
inline constexpr unsigned endian_big = 0x4000;    // integer bytes most significant first
inline constexpr unsigned endian_little = 0x8000; // least significant first (as with neither flag)
inline constexpr unsigned endian_mask = endian_big | endian_little;

namespace PortableBinaryFormat {

// The header: this signature as a text, then the format version.
inline constexpr const char* kSignature = "serialization::archive";
inline constexpr std::uint16_t kLibraryVersion = 10;

// Integers are written as one signed size byte n (0 for the value 0, -n for a
// negative value) followed by the n low-order bytes of the magnitude.
inline constexpr int kMaxIntegerBytes = 8;

} // namespace PortableBinaryFormat
} // namespace Velbrin

#pragma once
// Text form of 16-byte VST3 class ids, the way hosts and compatibility
// descriptions print them, and the class id a host derives for a VST 2 plug-in.
#include "pluginterfaces/base/funknown.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

// 32 upper-case hex digits: bytes 0-3 read as a little-endian 32-bit value ("%08X"),
// bytes 4-5 and 6-7 as little-endian 16-bit values ("%04X" each), then bytes 8-15
// one by one ("%02X").
std::string ClassIdText(const Steinberg::TUID id);

// The inverse of ClassIdText: 32 hex digits (either case) into the 16 bytes.
// False, with the id left all zero, when the text is not 32 hex digits.
bool ClassIdFromText(std::string_view text, Steinberg::TUID id);

// The class id that a VST3 host derives from a VST 2 plug-in: "VST" as a 24-bit
// value ("%06X"), the unique id ("%08X"), then the first nine characters of the
// lower-cased name ("%02X" each, zero bytes when shorter), read back as a class id.
void Vst2CompatibleClassId(std::uint32_t vst2UniqueId, std::string_view name, Steinberg::TUID id);

} // namespace Velbrin::WrapperLib

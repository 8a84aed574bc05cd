#include "wrapperlib/src/VST3/ClassIdText.h"

#include <cstdio>
#include <cstring>

namespace Velbrin::WrapperLib {

namespace {

std::uint32_t Byte(const Steinberg::TUID id, int index)
{
    return static_cast<unsigned char>(id[index]);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string ClassIdText(const Steinberg::TUID id)
{
    const std::uint32_t data1 = Byte(id, 0) | (Byte(id, 1) << 8) | (Byte(id, 2) << 16) | (Byte(id, 3) << 24);
    const std::uint32_t data2 = Byte(id, 4) | (Byte(id, 5) << 8);
    const std::uint32_t data3 = Byte(id, 6) | (Byte(id, 7) << 8);
    char text[33];
    std::snprintf(text, sizeof text, "%08X%04X%04X", data1, data2, data3);
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 16 + 2 * i, 3, "%02X", Byte(id, 8 + i));
    return std::string(text, 32);
}

bool ClassIdFromText(std::string_view text, Steinberg::TUID id)
{
    std::memset(id, 0, sizeof(Steinberg::TUID));
    if (text.size() != 32)
        return false;
    unsigned char nibbles[32];
    for (std::size_t i = 0; i < 32; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        nibbles[i] = static_cast<unsigned char>(digit);
    }
    auto byteAt = [&](int digitIndex) { return static_cast<char>((nibbles[digitIndex] << 4) | nibbles[digitIndex + 1]); };
    // The three leading fields are stored little-endian; the last eight bytes in order.
    const int fieldOrder[8] = {6, 4, 2, 0, 10, 8, 14, 12};
    for (int i = 0; i < 8; ++i)
        id[i] = byteAt(fieldOrder[i]);
    for (int i = 0; i < 8; ++i)
        id[8 + i] = byteAt(16 + 2 * i);
    return true;
}

void Vst2CompatibleClassId(std::uint32_t vst2UniqueId, std::string_view name, Steinberg::TUID id)
{
    char text[64];
    int length = std::snprintf(text, sizeof text, "%06X%08X", 0x565354u /* "VST" */, vst2UniqueId);
    for (std::size_t i = 0; i < 9; ++i) {
        unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%02X", c);
    }
    if (length != 32 || !ClassIdFromText(std::string_view(text, 32), id))
        std::memset(id, 0, sizeof(Steinberg::TUID));
}

} // namespace Velbrin::WrapperLib

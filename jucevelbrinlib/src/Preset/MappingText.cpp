#include "jucevelbrinlib/src/Preset/MappingText.h"

namespace Velbrin::JuceVelbrinLib {

std::optional<uint32_t> ReadMappingNumber(const std::string& value)
{
    if (value.size() < 4)
        return std::nullopt;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(value[static_cast<std::size_t>(i)]);
    return number;
}

std::string MappingNumberText(uint32_t number)
{
    std::string text(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        text[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return text;
}

} // namespace Velbrin::JuceVelbrinLib

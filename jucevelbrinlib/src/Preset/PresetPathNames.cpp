#include "jucevelbrinlib/src/Preset/PresetPathNames.h"

#include "ziptool/src/ZipEntryName.h"

namespace Velbrin::JuceVelbrinLib {

bool IsSafePathComponent(std::string_view name)
{
    // One component, which the zip check then refuses when it is ".", "..", holds a
    // NUL or starts with a drive letter.
    return name.find_first_of("/\\") == std::string_view::npos && zip::IsSafeEntryName(name);
}

std::string TrimBlankCharacters(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace Velbrin::JuceVelbrinLib

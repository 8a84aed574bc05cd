#pragma once
// Names that become parts of file paths (preset names, pack names, files carried in a
// bank): trimming them. Whether a name may stand as one path component is the shared
// IsSafePathComponent.
#include "basictools/PathComponent.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

using Velbrin::IsSafePathComponent;

// The text without leading and trailing blanks, tabs, line feeds, vertical tabs, form
// feeds and carriage returns.
std::string TrimBlankCharacters(std::string_view text);

} // namespace Velbrin::JuceVelbrinLib

#pragma once
// Names that become parts of file paths (preset names, pack names, files carried in a
// bank): which of them may stand as one path component, and trimming them.
#include <cstddef>
#include <string>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// True when the name can be one component of a path below a folder without leaving it:
// no "/" or "\", no NUL, no drive letter, and not "." or ".." (nor a run of dots and
// blanks, which Windows reads as "..").
bool IsSafePathComponent(std::string_view name);

// The text without leading and trailing blanks, tabs, line feeds, vertical tabs, form
// feeds and carriage returns.
std::string TrimBlankCharacters(std::string_view text);

} // namespace Velbrin::JuceVelbrinLib

#pragma once
// The one check for names that become a file or folder name (library names, base names
// of exported files, preset and preference names): a name must not reach outside the
// folder it is joined to.
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib {

// True for a non-empty name without "/" or "\", that is neither "." nor ".." and holds
// no control character (below 0x20, or 0x7F).
bool IsValidPathComponentName(std::string_view name);
// Throws CException "Invalid <what> name: '<name>'" when IsValidPathComponentName refuses it.
void CheckPathComponentName(std::string_view name, std::string_view what);

} // namespace Velbrin::WrapperLib

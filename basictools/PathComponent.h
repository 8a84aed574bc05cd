#pragma once
// The one check for names that become a single file or folder name (preset, pack and
// bank names, library names, base names of written files): such a name must never reach
// outside the folder it is joined to.
#include <string_view>

namespace Velbrin {

// True for a non-empty name that holds no "/" or "\", no control character (below 0x20,
// or 0x7F, NUL included), does not start with a drive letter ("C:"), and is not made of
// dots and blanks only ("." and "..", and the forms Windows reads as them, "..." or ".. ").
bool IsSafePathComponent(std::string_view name);

// Throws CException "Invalid <what> name: '<name>'" when IsSafePathComponent refuses it.
void CheckPathComponentName(std::string_view name, std::string_view what);

} // namespace Velbrin

#pragma once
// Checks that decide whether a zip entry name may become a file path below a
// chosen folder, so that no archive can write outside it ("zip slip").
#include <filesystem>
#include <string_view>

namespace Velbrin::zip {

// True when the name is a relative path that stays inside any folder it is
// unpacked into: not empty, no NUL byte, no leading "/" or "\", no drive
// letter ("C:..."), and no component (split at "/" and "\") that is ".." or
// that Windows would turn into ".." (only dots and blanks, "." alone excepted).
// At least one component must be left once "." and empty ones are dropped.
bool IsSafeEntryName(std::string_view name);

// True when the name ends with "/" or "\", the form zip tools give folders.
bool IsFolderEntryName(std::string_view name);

// The path of the entry below the folder: its components joined to the folder
// with "/" ("." and empty components dropped). Throws CException
// "Unsafe entry name in zip file: " + name for a name IsSafeEntryName refuses
// (control bytes of the name written as "\xNN").
std::filesystem::path ResolveEntryPath(const std::filesystem::path& folder, std::string_view name);

} // namespace Velbrin::zip

#pragma once
// Lexical and weakly canonical forms of file paths, for paths that may not
// exist yet (sample folders, exported files).
#include <filesystem>

namespace Velbrin {

// Lexical normal form, without file-system access: "." elements dropped, each
// ".." removes the element before it; ".." left over stay in front
// ("a/./b/../c" gives "a/c", "../../x" stays). Above a root there is nothing
// to remove ("/a/../.." gives "/").
std::filesystem::path NormalizePath(const std::filesystem::path& path);

// The canonical form of the longest leading part that exists, joined with the
// lexically normalised rest. File-system errors throw filesystem_error.
std::filesystem::path WeaklyCanonicalPath(const std::filesystem::path& path);

} // namespace Velbrin

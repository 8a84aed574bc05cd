#pragma once
// Where this module and the host program lie on disk, and the text helpers that
// cut paths into folder, file name and extension. Both "/" and "\" separate;
// a path written with "\" (or a drive letter) keeps "\", any other uses "/".
#include <string>
#include <string_view>

namespace Velbrin {

// Full path of the shared object (or program) that holds this code.
std::string GetDllFullPath();
// Full path of the running program (/proc/self/exe); empty on failure.
std::string GetHostFullPath();

// The folder that holds the last component, without a trailing separator:
// "C:/a/b/" gives "C:\a", "/a/b/f.so" gives "/a/b", "f.so" gives "".
std::string GetParentFolder(std::string_view path);
// The last component: "C:\a\b.txt" and "/a/b.txt" give "b.txt".
std::string GetFileName(std::string_view path);
// The path without the extension of its last component.
std::string RemoveExtension(std::string_view path);
// The extension of the last component, dot included; empty when none.
std::string GetExtension(std::string_view path);
// The one-character text "\".
std::string BackslashText();

// True for a leading "/" or "\" or a drive letter ("C:").
bool IsAbsolutePath(std::string_view path);
// The separator the path is written with: '\' for a drive letter or when it
// holds "\" and no "/", '/' otherwise.
char PathSeparatorFor(std::string_view path);
// The path with every separator turned into the one of PathSeparatorFor.
std::string UniformSeparators(std::string_view path);
// The path with every "\" turned into "/", for file-system access.
std::string ToGenericPath(std::string_view path);
// Appends the path's separator unless it already ends with "/" or "\".
std::string WithTrailingSeparator(std::string_view folder);

// The version numbers of a shared library file named "name.so.A.B.C" (after
// symbolic links are followed), as four numbers joined by dots ("A.B.C.0").
// False when the file does not exist or its name holds no version.
bool GetFileVersion(const std::string& path, std::string& out);

} // namespace Velbrin

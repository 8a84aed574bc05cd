#pragma once
// File writing that never leaves a truncated file behind: the content goes to a
// temporary file beside the target, which is then renamed over it.
#include <filesystem>
#include <string_view>

namespace Velbrin {

// Writes the whole content under a temporary name in the target's folder and renames it
// over the target. On failure the target is untouched and the temporary file removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// A temporary name beside the path, unique within this process and across processes.
std::filesystem::path TemporarySiblingPath(const std::filesystem::path& path);

} // namespace Velbrin

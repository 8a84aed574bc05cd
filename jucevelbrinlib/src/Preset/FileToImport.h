#pragma once
// A file carried inside a preset bank beside the presets: its path and its bytes.
#include <string>

namespace Velbrin::JuceVelbrinLib {

struct FileToImport {
    std::wstring mPath;
    std::string mContent;
};

} // namespace Velbrin::JuceVelbrinLib

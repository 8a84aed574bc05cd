#pragma once
// A file that a bank export carries beside a preset: where it is read from and the
// path it takes inside the bank.
#include <string>

namespace Velbrin::JuceVelbrinLib {

struct FileToExport {
    // The file read from disk.
    std::wstring mSourcePath;
    // Its path in the bank (the path of the FileToImport an import reads back).
    std::wstring mArchivePath;
    // Free for the export hooks that fill the list; the export does not read it.
    std::wstring mExtraText;
};

} // namespace Velbrin::JuceVelbrinLib

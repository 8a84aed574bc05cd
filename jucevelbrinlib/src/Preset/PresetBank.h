#pragma once
// Preset banks: zip archives with one entry per preset (the preset file's archive,
// followed by the files that travel with the preset) and an optional bank picture.
// Export packs presets into a bank; Import reads one back and writes the carried files
// and the picture, leaving the saving of the presets to its caller.
#include "jucevelbrinlib/src/Preset/FileToExport.h"
#include "jucevelbrinlib/src/Preset/FileToImport.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

struct ExportResult {
    bool mSuccess = false;
    std::string mMessage;
};

// Called for each imported preset with the files it carries: may change the record and
// rewrite the paths of the files before they are written.
using ImportHook = std::function<void(PresetData&, std::vector<FileToImport>&)>;
// Called for each exported preset: adds the files that must travel with it.
using ExportHook = std::function<void(PresetData&, std::vector<FileToExport>&)>;

// Reads the bank at `bankPath` and appends its presets to `presets` (after running the
// identity step of the upgrade on each). Presets whose carried files cannot be written
// go to `failed`. False when an entry could not be read; a malformed zip file throws
// CException. Entry names, pack and preset names and the paths of carried files that
// could leave their folder are refused. Carried files are written all or none per
// preset; the bank picture is written once a preset has been imported.
bool Import(const std::wstring& bankPath, std::vector<PresetData>& presets, std::vector<PresetDataId>& failed,
            const ImportHook& hook);

// Writes the presets into a bank at `bankPath`: factory presets become user presets
// remembering where they came from (in `presets` too), single-mode containers are
// reduced to their first slot, and the picture of the first preset's pack goes along
// when the pack-images folder has one. The bank is written to a temporary file, read
// back and only then renamed over `bankPath`: a failed export leaves an older bank as
// it was.
ExportResult Export(const std::wstring& bankPath, std::vector<PresetData>& presets, const ExportHook& hook);

// Appends to the stream one archive listing the files (their archive paths and bytes);
// nothing when none of them can be read.
void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files);

// Reads one archive listing carried files; false (logged) when it cannot be read.
bool ReadAdditionalFiles(std::istream& stream, std::vector<FileToImport>& files);

// Writes the files at their paths (absolute paths only; folders created as needed).
// Every file is first written beside its target and renamed only once all are written,
// so a failure writes none. True when a file could not be written.
bool WriteAdditionalFiles(const std::vector<FileToImport>& files);

// The whole content of a seekable stream. A short read throws std::runtime_error
// "Failed to read file.".
std::string ReadStreamToString(std::istream& stream);

} // namespace Velbrin::JuceVelbrinLib

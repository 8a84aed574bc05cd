#pragma once
// The findings of a preset-pack validation: for each error code, the presets that have
// that problem, each with a copy of the preset, kept up to date as presets are fixed.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

// The "Guideline" findings: their texts survive an update of the preset.
inline constexpr int32_t kGuidelineValidationCode = 15;

struct ValidationEntry {
    std::string mPath;
    std::string mPathCopy;
    // Detail of the finding (for a file that could not be read: its path).
    std::string mText;
    PresetData mPreset;
    int32_t mCode = 0;
    // The caller's number of the preset within the validated set.
    int32_t mIndex = 0;
};

struct ValidationResults {
    // Entries of each code in the order they were added.
    std::map<int32_t, std::vector<ValidationEntry>> mByCode;
    std::string mBaseFolder;
};

// Appends a finding; its path is mBaseFolder / full instrument name / Factory|User /
// pack / name.
void AddValidationEntry(ValidationResults& results, int32_t code, const std::string& text, const PresetData& preset,
                        int32_t index);

// Removes the first entry of the entry's code with the same index. False when the code
// has no list (true even when no entry matched).
bool RemoveValidationEntry(ValidationResults& results, const ValidationEntry& entry);

// After a preset was fixed: removes the entry from its code (dropping emptied codes)
// and refreshes the same preset's entries under every other code, which keep their
// own code (and, for Guideline findings, their text).
void UpdateValidationEntry(ValidationResults& results, const ValidationEntry& entry);

} // namespace Velbrin::JuceVelbrinLib

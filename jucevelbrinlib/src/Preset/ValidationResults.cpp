#include "jucevelbrinlib/src/Preset/ValidationResults.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <algorithm>

namespace Velbrin::JuceVelbrinLib {

void AddValidationEntry(ValidationResults& results, int32_t code, const std::string& text, const PresetData& preset,
                        int32_t index)
{
    ValidationEntry entry;
    entry.mText = text;
    entry.mPreset = preset;
    entry.mCode = code;
    entry.mIndex = index;
    const std::string instrumentFolder
        = results.mBaseFolder + "\\" + GetInstrumentFullName(preset.mId.mInstrumentId, true);
    entry.mPath = preset.mId.BuildPresetPath(instrumentFolder, preset.mId.mIsFactory);
    entry.mPathCopy = entry.mPath;
    results.mByCode[code].push_back(std::move(entry));
}

bool RemoveValidationEntry(ValidationResults& results, const ValidationEntry& entry)
{
    auto list = results.mByCode.find(entry.mCode);
    if (list == results.mByCode.end())
        return false;
    auto& entries = list->second;
    auto match = std::find_if(entries.begin(), entries.end(),
                              [&entry](const ValidationEntry& e) { return e.mIndex == entry.mIndex; });
    if (match != entries.end())
        entries.erase(match);
    return true;
}

void UpdateValidationEntry(ValidationResults& results, const ValidationEntry& entry)
{
    // The caller may pass an element of the lists being changed.
    const ValidationEntry fixed = entry;
    if (RemoveValidationEntry(results, fixed))
        std::erase_if(results.mByCode, [](const auto& codeAndList) { return codeAndList.second.empty(); });

    for (auto& [code, entries] : results.mByCode) {
        if (code == fixed.mCode)
            continue;
        for (ValidationEntry& other : entries) {
            if (other.mIndex != fixed.mIndex)
                continue;
            std::string text = std::move(other.mText);
            other = fixed;
            other.mCode = code;
            other.mPathCopy = fixed.mPath;
            if (code == kGuidelineValidationCode)
                other.mText = std::move(text);
        }
    }
}

} // namespace Velbrin::JuceVelbrinLib

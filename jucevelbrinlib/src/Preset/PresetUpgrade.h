#pragma once
// Bringing presets written by older versions to the current conventions: the version
// comparison the rules use and the macro-target renumbering of the parameter step
// (the steps themselves are members of PresetDataId and PresetData).
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

// Version texts compare as plain byte strings, never as numbers: "10.0.0" comes before
// "2.1.1.B" and "0.90.1" before "0.90.1.B".
inline bool VersionAtMost(const std::string& version, const std::string& limit)
{
    return version.compare(limit) <= 0;
}
inline bool VersionBefore(const std::string& version, const std::string& limit)
{
    return version.compare(limit) < 0;
}

// For i = 1 to 36, the target of prefix + macroName + "_Mapped" + i that equals one of
// `ids` with bit 31 set becomes (base + id - ids[0]) with bit 31 set.
void RemapMacroTargets(PresetData& preset, const std::string& prefix, const std::string& macroName,
                       const std::vector<uint32_t>& ids, int base);

// For i = 1 to 36, the target of prefix + macroName + "_Mapped" + i is moved past
// inserted parameters: each threshold it reaches (after the shifts before) adds its
// offset. Nothing when the two lists differ in length.
void ShiftMacroTargets(PresetData& preset, const std::string& prefix, const std::string& macroName,
                       const std::vector<uint32_t>& thresholds, const std::vector<uint32_t>& offsets);

} // namespace Velbrin::JuceVelbrinLib

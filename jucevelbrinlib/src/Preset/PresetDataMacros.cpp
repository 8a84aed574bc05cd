// The macro operations of PresetData: removing the macro keys of a slot, default macro
// names, and the macro target texts of the main slot.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetMacroKeys.h"

#include "basictools/CLog.h"

namespace Velbrin::JuceVelbrinLib {

bool PresetData::RemoveMacrosParameters(uint32_t slot, std::optional<uint64_t> macroIndex)
{
    using namespace MacroKeys;
    const std::string prefix =
        slot == 0 ? std::string() : GetSlotPrefixAndName(static_cast<int32_t>(slot), mId.mInstrumentId).first;
    if (macroIndex && *macroIndex >= kMacroCount) {
        VELBRIN_LOG_ERROR("preset", "Cannot remove macro at index ", *macroIndex);
        return false;
    }
    const uint32_t firstMacro = macroIndex ? static_cast<uint32_t>(*macroIndex) + 1 : 1;
    const uint32_t lastMacro = macroIndex ? firstMacro : kMacroCount;

    std::vector<std::string> floatKeys;
    std::vector<std::string> textKeys;
    for (uint32_t m = firstMacro; m <= lastMacro; ++m) {
        floatKeys.push_back(Value(prefix, m));
        textKeys.push_back(Name(prefix, m));
        for (uint32_t i = 1; i <= kMappingsPerMacro; ++i) {
            textKeys.push_back(Mapped(prefix, m, i));
            for (const char* valueName : kMappingValueNames)
                floatKeys.push_back(MappingValue(prefix, m, valueName, i));
            floatKeys.push_back(LastActivePoint(prefix, m, i));
            for (uint32_t j = 1; j <= kCurvePointsPerMapping; ++j) {
                floatKeys.push_back(PointX(prefix, m, i, j));
                floatKeys.push_back(PointY(prefix, m, i, j));
            }
        }
    }
    if (!macroIndex) {
        for (uint32_t k = 0; k < kHardwareMappingCount; ++k) {
            textKeys.push_back(HardwareMapping(prefix, k));
            textKeys.push_back(MappingEntry(prefix, k));
        }
    }
    return RemoveParameters(floatKeys, textKeys);
}

bool PresetData::SetDefaultMacroNames(std::optional<uint64_t> macroIndex)
{
    using namespace MacroKeys;
    for (uint32_t index = 0; index < kMacroCount; ++index)
        if (!macroIndex || *macroIndex == index)
            mStringParameters[Name("", index + 1)] = kDefaultMacroNames[index];
    return true;
}

bool PresetData::RemoveMacroMappingTexts()
{
    using namespace MacroKeys;
    bool erased = false;
    for (uint32_t m = 1; m <= kMacroCount; ++m)
        for (uint32_t i = 1; i <= kMappingsPerMacro; ++i)
            erased = mStringParameters.erase(Mapped("", m, i)) > 0 || erased;
    return erased;
}

} // namespace Velbrin::JuceVelbrinLib

#include "jucevelbrinlib/src/Preset/PresetValidationFixes.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetClassification.h"
#include "jucevelbrinlib/src/Preset/PresetMacroKeys.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

namespace {

uint32_t InstrumentOf(const PresetDataId& id)
{
    return static_cast<uint32_t>(id.mInstrumentId);
}

// The float under `key`, or `fallback` when absent.
float ValueOr(const PresetParameterMap& parameters, const std::string& key, float fallback)
{
    const auto it = parameters.find(key);
    return it != parameters.end() ? it->second : fallback;
}

// True when every curve point of mapping i of macro m that exists lies on the identity line.
bool IsIdentityCurve(const PresetParameterMap& parameters, const std::string& prefix, uint32_t m, uint32_t i)
{
    const std::pair<std::string, float> points[] = {{MacroKeys::PointX(prefix, m, i, 1), 0.0f},
                                                    {MacroKeys::PointX(prefix, m, i, 2), 1.0f},
                                                    {MacroKeys::PointY(prefix, m, i, 1), 0.0f},
                                                    {MacroKeys::PointY(prefix, m, i, 2), 1.0f}};
    for (const auto& [key, expected] : points) {
        const auto it = parameters.find(key);
        if (it != parameters.end() && it->second != expected)
            return false;
    }
    return true;
}

} // namespace

bool RemoveUnauthorizedCharacteristics(PresetDataId& id)
{
    const auto& table = GetCharacteristicCategories(InstrumentOf(id));
    for (auto& [category, values] : id.mCharacteristics) {
        const StringList* allowed = table.FindValue(category);
        if (allowed == nullptr)
            continue;
        std::vector<std::string> kept;
        for (const std::string& value : values) {
            if (ListContains(*allowed, value))
                kept.push_back(value);
        }
        values = std::move(kept);
    }
    return true;
}

bool ForceTypeFromSubtype(PresetDataId& id)
{
    for (const auto& [type, subtypes] : GetTypeSubtypes(InstrumentOf(id))) {
        if (type != id.mTypeV2 && ListContains(subtypes, id.mSubtypeV2)) {
            id.mTypeV2 = std::string(type);
            return true;
        }
    }
    return false;
}

bool FixMacroMinMaxOnSlot(PresetData& preset, int32_t slot)
{
    const std::string prefix = slot == 0 ? std::string() : "_Slot" + std::to_string(slot) + "_";
    PresetParameterMap& parameters = preset.mParameters;
    bool changed = false;
    for (uint32_t m = 1; m <= MacroKeys::kMacroCount; ++m) {
        int mappings = 0;
        uint32_t last = 1;
        for (uint32_t i = 1; i <= MacroKeys::kMappingsPerMacro; ++i) {
            if (preset.mStringParameters.count(MacroKeys::Mapped(prefix, m, i)) != 0) {
                ++mappings;
                last = i;
            }
        }
        if (mappings >= 2)
            continue;
        if (!IsIdentityCurve(parameters, prefix, m, last))
            continue;

        // The macro's value lies under the same key the rest of the macro code uses.
        const std::string valueKey = MacroKeys::Value(prefix, m);
        const std::string minKey = MacroKeys::MappingValue(prefix, m, "_MinValue", last);
        const std::string maxKey = MacroKeys::MappingValue(prefix, m, "_MaxValue", last);
        const float value = ValueOr(parameters, valueKey, 0.5f);
        const float lo = ValueOr(parameters, minKey, 0.0f);
        const float hi = ValueOr(parameters, maxKey, 1.0f);
        // A lower end that is not a number counts as below 0; an upper end that is not a
        // number does not count as above 1.
        if (lo >= 0.0f && !(hi > 1.0f))
            continue;

        const float mapped = (hi - lo) * value + lo;
        if (auto it = parameters.find(minKey); it != parameters.end())
            it->second = 0.0f;
        if (auto it = parameters.find(maxKey); it != parameters.end())
            it->second = 1.0f;
        // A bound that is not a number leaves no parameter value to keep: the macro keeps its value.
        parameters[valueKey] = std::isnan(mapped) ? value : mapped;
        changed = true;
    }
    return changed;
}

bool FixMacroMinMax(PresetData& preset)
{
    bool changed = FixMacroMinMaxOnSlot(preset, 0);
    if (InstrumentOf(preset.mId) == kSonalithVInstrumentId) {
        changed = FixMacroMinMaxOnSlot(preset, 1) || changed;
        changed = FixMacroMinMaxOnSlot(preset, 2) || changed;
    }
    return changed;
}

bool RemoveCorruptedMainSlotMacros(PresetData& preset)
{
    return preset.RemoveMacrosParameters(0);
}

} // namespace Velbrin::JuceVelbrinLib

#include "jucevelbrinlib/src/Preset/PresetValidationFixes.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/PresetClassification.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr int kMacroCount = 4;
constexpr int kMappingsPerMacro = 36;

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

// True when every curve point of the mapping that exists lies on the identity line.
bool IsIdentityCurve(const PresetParameterMap& parameters, const std::string& pointPrefix)
{
    const std::pair<const char*, float> points[] = {{"X1", 0.0f}, {"X2", 1.0f}, {"Y1", 0.0f}, {"Y2", 1.0f}};
    for (const auto& [suffix, expected] : points) {
        const auto it = parameters.find(pointPrefix + suffix);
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
    for (int m = 1; m <= kMacroCount; ++m) {
        const std::string macro = prefix + "Macro" + std::to_string(m);
        int mappings = 0;
        int last = 1;
        for (int i = 1; i <= kMappingsPerMacro; ++i) {
            if (preset.mStringParameters.count(macro + "_Mapped" + std::to_string(i)) != 0) {
                ++mappings;
                last = i;
            }
        }
        if (mappings >= 2)
            continue;
        const std::string n = std::to_string(last);
        if (!IsIdentityCurve(parameters, macro + "_Env" + n + "_Point"))
            continue;

        // The macro's value lies under the same key the rest of the macro code uses.
        const std::string valueKey = prefix + "__Macro" + std::to_string(m);
        const std::string minKey = macro + "_MinValue" + n;
        const std::string maxKey = macro + "_MaxValue" + n;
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

} // namespace Velbrin::JuceVelbrinLib

// The parameter step of the version upgrade: per-instrument repairs of the stored
// parameters of one slot, chosen by instrument, version text and factory flag.
#include "jucevelbrinlib/src/Preset/PresetUpgrade.h"

#include "jucevelbrinlib/src/Preset/MappingText.h"
#include "jucevelbrinlib/src/Preset/PresetMacroKeys.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Velbrin::JuceVelbrinLib {

namespace {

// The parameter accesses the rules are written with: reading adds an absent parameter
// as 0, looking up does not, assigning inserts or overwrites.
class Parameters {
public:
    explicit Parameters(PresetParameterMap& map) : mMap(map) {}

    float Read(const std::string& key) { return mMap[key]; }
    std::optional<float> LookUp(const std::string& key) const
    {
        const auto it = mMap.find(key);
        return it == mMap.end() ? std::nullopt : std::optional<float>(it->second);
    }
    bool Exists(const std::string& key) const { return mMap.count(key) != 0; }
    void Set(const std::string& key, float value) { mMap[key] = value; }
    // Checked access: a missing key is an error.
    float At(const std::string& key) const
    {
        const auto it = mMap.find(key);
        if (it == mMap.end())
            throw std::out_of_range("invalid map<K, T> key");
        return it->second;
    }

private:
    PresetParameterMap& mMap;
};

bool IsWhole(float value)
{
    return value == std::trunc(value);
}

std::string Numbered(const char* head, int n, const char* tail = "")
{
    return head + std::to_string(n) + tail;
}

// A: the algorithm selector moved from a 32-step grid to a 31-step grid.
void UpgradeAlgorithmSteps(Parameters p, const std::string& prefix)
{
    const std::string key = prefix + "Algorithm";
    const float value = p.At(key);
    const float oneThirtyFirst = 1.0f / 31.0f;
    const float on32 = value * 32.0f;
    if (IsWhole(on32))
        p.Set(key, static_cast<float>(static_cast<int>(on32)) * oneThirtyFirst);
    const float on31 = value * 31.0f;
    if (IsWhole(on31))
        p.Set(key, static_cast<float>(static_cast<int>(on31)) * oneThirtyFirst);
}

// B: input gains and the vibrato depth curve of instrument 51.
void UpgradeGainAndVibratoCurve(Parameters p, const std::string& version)
{
    if (VersionAtMost(version, "0.90.1.B")) {
        for (const char* key : {"FX1_Compressor_InputGain", "FX2_Compressor_InputGain", "FX3_Compressor_InputGain"})
            p.Set(key, std::clamp(2.0f * p.Read(key) - 0.5f, 0.0f, 1.0f));
    }
    if (VersionAtMost(version, "0.90.5.B")) {
        const float depth = p.Read("Vibrato_Depth");
        const float linear = depth > 0.5f ? (std::exp((2.0f * depth - 1.0f) * -3.5f) - 1.0f) * 342.41077f
                                          : (std::exp((1.0f - 2.0f * depth) * -3.5f) - 1.0f) * -342.41077f;
        p.Set("Vibrato_Depth", std::log(332.07083f - linear + 1.0f) * 0.15384616f);
    }
}

// D, instrument 2: a filter modulation of the factory sounds.
void RepairFactory2(Parameters p)
{
    const float target = 95.0f / 159.0f;
    if (p.Read("IN_FM2_FILTRE1") == 0.0f) {
        p.Set("IN_FM2_FILTRE1", target);
        p.Set("AMOUNT_FM2_FILTRE1", 0.5f);
    } else if (p.Read("IN_FM3_FILTRE1") == 0.0f) {
        p.Set("IN_FM3_FILTRE1", target);
        p.Set("AMOUNT_FM3_FILTRE1", 0.5f);
    } else if (p.Read("IN_FM1_FILTRE1") == 0.0f && p.Read("SELECT_FILTRE1") != 0.0f
               && p.Read("SELECT_FILTRE1") != 1.0f) {
        p.Set("IN_FM1_FILTRE1", target);
        p.Set("AMOUNT_FM1_FILTRE1", 0.5f);
    } else if (p.Read("IN_RM1_FILTRE1") == 0.0f
               && (p.Read("SELECT_FILTRE1") == 0.0f || p.Read("SELECT_FILTRE1") == 1.0f)) {
        p.Set("IN_RM1_FILTRE1", target);
        p.Set("AMOUNT_RES_FILTRE1", 0.5f);
    }
    if (p.Read("TRANCHE2U_1") != 0.5f && p.Read("TRANCHE2U_2") != 0.5f && p.Read("TRANCHE2U_3") != 0.5f
        && p.Read("TRANCHE2U_4") == 1.0f)
        p.Set("TRANCHE2U_4", 0.5f);
}

// D, instrument 3: a modulation slot routed to the filter. When no slot holds the
// source to move, nothing is written (no slot number 0 exists to write to).
void RepairFactory3(Parameters p)
{
    const float input = 8.0f / 15.0f;
    const float output = 11.0f / 35.0f;
    auto key = [](int i, const char* tail) { return Numbered("MODULATION0", i, tail); };
    for (int i = 1; i <= 8; ++i)
        if (p.Read(key(i, "_INPUT")) == input && p.Read(key(i, "_OUTPUT")) == output)
            return;
    int last = 0;
    for (int i = 1; i <= 8; ++i)
        if (p.Read(key(i, "_INPUT")) == 12.0f / 15.0f)
            last = i;
    if (last == 0)
        return;
    p.Set(key(last, "_INPUT"), input);
    p.Set(key(last, "_AMOUNT"), 0.5f);
    p.Set(key(last, "_OUTPUT"), output);
}

// D, instrument 8: a modulation slot for the filter.
void RepairFactory8(Parameters p)
{
    auto source = [](int j) { return Numbered("Modulation ", j, " Source"); };
    auto destination = [](int j) { return Numbered("Modulation ", j, " Destination"); };
    for (const char* key : {"VCF Modulation Source", "VCO1 Modulation Source", "VCO2 Modulation Source"})
        if (p.Read(key) == 1.0f)
            return;
    for (int j = 1; j <= 8; ++j)
        if (p.Read(source(j)) == 1.0f)
            return;
    if (p.Read("VCF Modulation Source") == 0.5f)
        return;
    const float target = 8.0f / 26.0f;
    for (int j = 1; j <= 8; ++j)
        if (p.Read(source(j)) == 7.0f / 8.0f && p.Read(destination(j)) == target)
            return;
    for (int j = 1; j <= 8; ++j) {
        if (p.Read(source(j)) == 0.0f) {
            p.Set(source(j), 1.0f);
            p.Set(Numbered("Modulation ", j, " Amount"), 0.5f);
            p.Set(destination(j), target);
            return;
        }
    }
}

// D, instrument 27: the function generator of envelope 5.
void RepairFactory27(Parameters p)
{
    auto key = [](int i, const char* name) { return Numbered("ModEnvelope_", i, "_FunctionGenerator_") + name; };
    float sum = 0.0f;
    for (int i = 1; i <= 5; ++i)
        sum += p.Read(key(i, "Destination"));
    if (p.Read(key(5, "Destination")) != 0.0f)
        return;
    const std::pair<const char*, float> setup[] = {
        {"Destination", 30.0f / 84.0f}, {"Amount", 0.5f},  {"RateSynced", 0.4f}, {"RateUnSynced", 0.4f},
        {"Mode", 1.0f},                 {"PointX1", 0.0f}, {"PointY1", 0.5f},    {"PointX2", 0.25f},
        {"PointY2", 1.0f},              {"PointX3", 0.75f}, {"PointY3", 0.0f},   {"PointX4", 1.0f},
        {"PointY4", 0.5f},              {"LastActivePointIndex", 0.2f},
    };
    for (const auto& [name, value] : setup)
        p.Set(key(5, name), value);
    if (sum == 0.0f)
        p.Set("Vindrel_ModEnvelopes_OnOff", 1.0f);
}

// D, instrument 36: a keyboard-transpose modulation of factory packs other than
// "Factory".
void RepairFactory36(Parameters p)
{
    auto amount = [](int source, int out) {
        return Numbered("GroupModulations_Src", source, "_Out") + std::to_string(out) + "_Amount";
    };
    auto active = [&p](const std::string& key) {
        const auto value = p.LookUp(key);
        return value && *value != 0.5f;
    };
    bool sequenced = false;
    for (int j = 0; j <= 3; ++j)
        sequenced = sequenced || active(amount(1, j));
    if (sequenced) {
        bool allCentred = true;
        for (int i = 1; i <= 32 && allCentred; ++i)
            allCentred = p.Read(Numbered("GroupModulations_StepSeq_StepVal", i)) == 0.5f;
        if (allCentred) {
            for (int j = 0; j <= 3; ++j)
                if (p.Exists(amount(1, j)))
                    p.Set(amount(1, j), 0.5f);
            sequenced = false;
        }
    }
    const float transpose = p.Read("Sequencer_KeyboardTranspose");
    if (sequenced || transpose == 1.0f)
        return;
    const float destination = 6.0f / 69.0f;
    bool found = false;
    for (int j = 0; j <= 3; ++j) {
        if (p.Read(Numbered("Param", j + 1, "_ModDest")) == destination) {
            if (!p.Exists(amount(2, j)))
                p.Set(amount(2, j), 0.501f);
            found = true;
        }
    }
    if (found)
        return;
    for (int l = 0; l <= 3; ++l) {
        bool used = false;
        for (int s = 1; s <= 6; ++s)
            used = used || active(amount(s, l));
        if (!used) {
            p.Set(Numbered("Param", l + 1, "_ModDest"), destination);
            p.Set(amount(2, l), 0.501f);
            return;
        }
    }
}

// D, instrument 59: vibrato defaults and a stereo pedal.
void RepairFactory59(Parameters p)
{
    if (p.Read("Preamp Vibrato On") == 0.0f) {
        p.Set("Preamp Vibrato Intensity", 0.0f);
        p.Set("Preamp Vibrato Speed", 0.5f);
    }
    auto pedal = [](int n, const char* name) { return Numbered("Norvask_Pedal", n, "_") + name; };
    const float stereoPan = 9.0f / 15.0f;
    if (p.Read("Keyboard Model") != 0.0f)
        return;
    for (int n = 4; n >= 1; --n)
        if (p.Read(pedal(n, "ModuleType")) == stereoPan)
            return;
    for (int n = 4; n >= 1; --n) {
        if (p.Read(pedal(n, "ModuleType")) == 0.0f) {
            p.Set(pedal(n, "ModuleType"), stereoPan);
            p.Set(pedal(n, "StereoPan_LFO_MidiSync"), 1.0f);
            p.Set(pedal(n, "StereoPan_RateSync"), 0.625f);
            p.Set(pedal(n, "Wet"), 0.0f);
            return;
        }
    }
}

// When `test` reads 0, every key of `keys` takes its value.
void IfOff(Parameters p, const char* test, std::initializer_list<std::pair<const char*, float>> keys)
{
    if (p.Read(test) != 0.0f)
        return;
    for (const auto& [key, value] : keys)
        p.Set(key, value);
}

// D: repairs of factory presets, by the slot's instrument.
void RepairFactoryPreset(Parameters p, int32_t instrument, const std::string& pack)
{
    switch (instrument) {
    case 2:
        RepairFactory2(p);
        break;
    case 3:
        RepairFactory3(p);
        break;
    case 8:
        RepairFactory8(p);
        break;
    case 11:
        IfOff(p, "Tremolo On/Off", {{"Tremolo Depth", 0.0f}, {"Tremolo Rate", 0.0f}});
        IfOff(p, "Vibrato On/Off", {{"Vibrato Depth", 0.0f}, {"Vibrato Rate", 0.0f}});
        break;
    case 12:
        IfOff(p, "Resonator Mode",
              {{"Resonator Cutoff 1", 0.83f},
               {"Resonator Cutoff 2", 0.83f},
               {"Resonator Cutoff 3", 0.83f},
               {"Resonator Gain 1", 1.0f},
               {"Resonator Gain 2", 0.0f},
               {"Resonator Gain 3", 0.0f}});
        break;
    case 13:
        if (p.Read("Vibrato_Amp") == 0.0f && p.Read("Voice1_Osc1_Vibrato") == 0.0f
            && p.Read("Voice1_Osc2_Vibrato") == 0.0f && p.Read("Voice1_Filter_Vibrato") == 0.0f) {
            for (const char* key : {"Voice1_Osc1_Vibrato", "Voice1_Osc2_Vibrato", "Voice1_Filter_Vibrato"})
                p.Set(key, 1.0f);
        }
        break;
    case 14:
        IfOff(p, "Tremolo On/Off", {{"Tremolo Rate", 0.0f}, {"Tremolo Ratio", 0.0f}});
        IfOff(p, "AR Env On/Off", {{"AR Env Attack", 0.0f}, {"AR Env Release", 0.0f}});
        break;
    case 15:
        for (int n = 1; n <= 2; ++n) {
            const std::string sustain = Numbered("Index Envelope Sustain ", n);
            if (p.Read(Numbered("Partial Modulation ", n)) == 0.0f && p.Read(sustain) == 0.0f)
                p.Set(sustain, 1.0f);
        }
        break;
    case 26:
        for (int i = 1; i <= 10; ++i) {
            const std::string voice = Numbered("Voice", i, "_Kelvaro_Voice_");
            if (p.Read(voice + "VibratoToFilter") == 0.0f && p.Read(voice + "VibratoToLevel") == 0.0f
                && p.Read(voice + "VibratoSpeed") == 0.0f)
                p.Set(voice + "VibratoSpeed", 0.62f);
        }
        break;
    case 27:
        RepairFactory27(p);
        break;
    case 28:
        IfOff(p, "Equalizer Low Shelf Active", {{"Equalizer Low Shelf Active", 1.0f}, {"Equalizer Low Shelf Gain", 0.5f}});
        IfOff(p, "Equalizer High Shelf Active",
              {{"Equalizer High Shelf Active", 1.0f}, {"Equalizer High Shelf Gain", 0.5f}});
        break;
    case 36:
        if (pack != "Factory")
            RepairFactory36(p);
        break;
    case 38:
        IfOff(p, "Chorus Upper", {{"Organ Chorus Type", 0.0f}});
        break;
    case 59:
        RepairFactory59(p);
        break;
    default:
        break;
    }
}

// E: controller mappings of user presets saved by older versions.
void RebaseControllerMappings(PresetData& preset, int32_t instrument, const std::string& version)
{
    struct Rebase {
        int32_t mInstrument;
        const char* mVersion;
        uint32_t mFirst;
        uint32_t mLast;
    };
    static constexpr Rebase kRebases[] = {
        {38, "2.1.1.B", 369, 386},
        {4, "3.5.1.B", 1004, 1009},
        {11, "2.5.1.B", 108, 132},
        {27, "1.5.1.B", 254, 256},
    };
    for (const Rebase& rebase : kRebases)
        if (rebase.mInstrument == instrument && VersionAtMost(version, rebase.mVersion))
            preset.RebaseMappedIndices(rebase.mFirst, rebase.mLast);
}

// F: macro targets of instruments whose parameter lists changed.
void RenumberMacroTargets(PresetData& preset, int32_t instrument, const std::string& version, const std::string& prefix)
{
    switch (instrument) {
    case 25:
        if (VersionAtMost(version, "1.8.0.B"))
            RemapMacroTargets(preset, prefix, "Macro1", {11390}, 0);
        break;
    case 36:
        if (VersionAtMost(version, "1.4.0.B"))
            RemapMacroTargets(preset, prefix, "Macro4", {11030, 11031, 11032, 11033}, 20);
        break;
    case 15:
        if (VersionAtMost(version, "2.8.0.B"))
            RemapMacroTargets(preset, prefix, "Macro3", {10514}, 0);
        break;
    case 52:
        if (VersionAtMost(version, "1.1.1.B")) {
            RemapMacroTargets(preset, prefix, "Macro1", {10566, 10567, 10579}, 0);
            std::vector<uint32_t> ids{10444};
            for (uint32_t j = 0; j <= 10; ++j) {
                ids.push_back(10445 + 9 * j);
                ids.push_back(10446 + 9 * j);
                ids.push_back(10453 + 9 * j);
            }
            ids.push_back(10544);
            ids.push_back(10545);
            RemapMacroTargets(preset, prefix, "Macro4", ids, 22);
        }
        break;
    case 35:
        if (VersionAtMost(version, "1.4.0.B")) {
            std::vector<uint32_t> ids;
            for (uint32_t j = 0; j <= 23; ++j)
                ids.push_back(10448 + 18 * j);
            RemapMacroTargets(preset, prefix, "Macro3", ids, 6);
        }
        break;
    case 68:
        if (VersionAtMost(version, "0.90.0.B"))
            for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
                ShiftMacroTargets(preset, prefix, macro, {92, 136, 269, 402}, {2, 1, 1, 1});
        break;
    case 75:
        if (VersionAtMost(version, "0.90.1.2234"))
            for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
                ShiftMacroTargets(preset, prefix, macro, {91}, {5});
        break;
    default:
        break;
    }
}

// For each of the 36 targets of a macro that holds a target, the new target `rewrite`
// gives, if any, is stored.
template <class Rewrite>
void ForEachMacroTarget(PresetData& preset, const std::string& prefix, const std::string& macroName, Rewrite rewrite)
{
    for (uint32_t i = 1; i <= MacroKeys::kMappingsPerMacro; ++i) {
        const auto text = preset.mStringParameters.find(prefix + macroName + "_Mapped" + std::to_string(i));
        if (text == preset.mStringParameters.end())
            continue;
        const auto target = ReadMappingNumber(text->second);
        if (!target || *target == kNoMappingTarget)
            continue;
        if (const auto rewritten = rewrite(*target))
            text->second = MappingNumberText(*rewritten);
    }
}

// G: effect dry/wet of multi presets saved by three versions of the container.
void RepairEffectDryWet(Parameters p)
{
    for (const auto& [selectorKey, dryWetKey] :
         {std::pair{"FX1_SELECTOR", "FX1_Dry_Wet"}, std::pair{"FX2_SELECTOR", "FX2_Dry_Wet"}}) {
        const auto selector = p.LookUp(selectorKey);
        const auto dryWet = p.LookUp(dryWetKey);
        if (!selector || !dryWet)
            continue;
        const float step = std::clamp(std::trunc(*selector * 13.0f), 0.0f, 12.0f);
        if (step == 9.0f)
            p.Set(dryWetKey, std::min(*dryWet * 2.0f, 1.0f));
    }
}

} // namespace

bool PresetData::UpdateToCurrentVersion()
{
    mId.UpdateToCurrentVersion();
    UpdateSlotToCurrentVersion(0);
    for (PresetDataId& child : mSlots)
        child.UpdateToCurrentVersion();
    for (std::size_t slot = 1; slot <= mSlots.size(); ++slot)
        UpdateSlotToCurrentVersion(static_cast<int32_t>(slot));
    return true;
}

bool PresetData::UpdateSlotToCurrentVersion(int32_t slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) > mSlots.size())
        throw std::out_of_range("invalid vector subscript");
    const PresetDataId& slotId = slot == 0 ? mId : mSlots[static_cast<std::size_t>(slot) - 1];
    const int32_t slotInstrument = slotId.mInstrumentId;
    const std::string slotVersion = slotId.mVersion;
    const std::string prefix = slot == 0 ? std::string() : "_Slot" + std::to_string(slot) + "_";
    const int32_t presetInstrument = mId.mInstrumentId;
    const std::string& presetVersion = mId.mVersion;
    Parameters parameters(mParameters);

    if (slotInstrument == 25)
        UpgradeAlgorithmSteps(parameters, prefix);
    if (slotInstrument == 51)
        UpgradeGainAndVibratoCurve(parameters, presetVersion);

    if (presetInstrument == 1 || presetInstrument == 60) {
        if (VersionBefore(presetVersion, "4.90.0")) {
            for (uint32_t m = 1; m <= MacroKeys::kMacroCount; ++m) {
                const std::string oldValue = MacroKeys::Stem("", m);
                if (const auto value = mParameters.find(oldValue); value != mParameters.end()) {
                    const float v = value->second;
                    mParameters.erase(value);
                    mParameters[MacroKeys::Value("", m)] = v;
                }
                const std::string oldName = oldValue + "_Name";
                if (const auto name = mStringParameters.find(oldName); name != mStringParameters.end()) {
                    std::string text = std::move(name->second);
                    mStringParameters.erase(name);
                    mStringParameters[MacroKeys::Name("", m)] = std::move(text);
                }
            }
        }
        if (presetInstrument == 60 && slot == 0 && mId.mMode == 1 && !mId.IsTwoPartMulti()) {
            VELBRIN_LOG_TEXT("common", LogLevel::Notice, "Remove macros on slot 0 on sonalith single preset");
            RemoveMacroMappingTexts();
        }
    }

    if (mId.mIsFactory)
        RepairFactoryPreset(parameters, slotInstrument, mId.mPack);
    else
        RebaseControllerMappings(*this, presetInstrument, presetVersion);

    RenumberMacroTargets(*this, slotInstrument, slotVersion, prefix);

    if (presetInstrument == 60 && mId.mMode == 1 && !VersionBefore(slotVersion, "5.4.1.B")
        && VersionAtMost(slotVersion, "5.4.3.B"))
        RepairEffectDryWet(parameters);
    return true;
}

void PresetData::RebaseMappedIndices(uint32_t first, uint32_t last)
{
    const std::string mappedPrefix = "__Mapped__";
    for (auto& [key, value] : mStringParameters) {
        if (key.compare(0, mappedPrefix.size(), mappedPrefix) != 0)
            continue;
        const auto target = ReadMappingNumber(value);
        if (target && *target != kNoMappingTarget && first <= *target && *target <= last)
            value = MappingNumberText((*target - first) | kMappingFlagBit);
    }
}

void RemapMacroTargets(PresetData& preset, const std::string& prefix, const std::string& macroName,
                       const std::vector<uint32_t>& ids, int base)
{
    if (ids.empty())
        return;
    ForEachMacroTarget(preset, prefix, macroName, [&](uint32_t target) -> std::optional<uint32_t> {
        const auto match = std::find_if(ids.begin(), ids.end(), [&](uint32_t id) { return target == (id | kMappingFlagBit); });
        if (match == ids.end())
            return std::nullopt;
        return (static_cast<uint32_t>(base) + *match - ids.front()) | kMappingFlagBit;
    });
}

void ShiftMacroTargets(PresetData& preset, const std::string& prefix, const std::string& macroName,
                       const std::vector<uint32_t>& thresholds, const std::vector<uint32_t>& offsets)
{
    if (thresholds.size() != offsets.size() || thresholds.empty())
        return;
    ForEachMacroTarget(preset, prefix, macroName, [&](uint32_t target) -> std::optional<uint32_t> {
        uint32_t shifted = target;
        for (std::size_t j = 0; j < thresholds.size(); ++j)
            if (shifted >= thresholds[j])
                shifted += offsets[j];
        if (shifted == target || shifted == kNoMappingTarget)
            return std::nullopt;
        return shifted;
    });
}

} // namespace Velbrin::JuceVelbrinLib

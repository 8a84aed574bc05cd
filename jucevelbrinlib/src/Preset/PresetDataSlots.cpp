// The slot operations of PresetData: single presets into and out of the slots of
// multi (container) presets, and the small parameter operations around them.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/Preset/MappingText.h"
#include "jucevelbrinlib/src/Preset/PresetLog.h"
#include "jucevelbrinlib/src/Preset/PresetVariations.h"

#include "basictools/CLog.h"

#include <stdexcept>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr const char* kChannel = "preset";
constexpr int32_t kSonalithInstrumentId = 60;
constexpr uint32_t kSonalithSlotCount = 2;
// Hardware mappings of slot 2 are numbered 20 above those of a single preset.
constexpr uint32_t kSecondSlotMappingOffset = 20;
constexpr const char* kHardwareMappingKey = "__HW_Mapped__";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string ContainerSlotPrefix(uint32_t slot)
{
    return GetSlotPrefixAndName(static_cast<int32_t>(slot), kSonalithVInstrumentId).first;
}

// The container's version text: the generation of the container instrument.
std::string ContainerVersionText()
{
    return std::to_string(InstrumentTable[kSonalithInstrumentId].mGeneration);
}

// Adds `delta` to the number of a hardware-mapping text; "no mapping" (-1) and values
// too short to hold a number stay as they are.
void ShiftHardwareMapping(std::string& value, uint32_t delta, bool add)
{
    const auto number = ReadMappingNumber(value);
    if (!number || *number == kNoMappingTarget)
        return;
    value = MappingNumberText(add ? *number + delta : *number - delta);
}

// Keeps the entries under `from`, re-keyed under `to`; drops every other entry.
template <class Map>
void MoveKeysBetweenPrefixes(Map& map, const std::string& from, const std::string& to)
{
    Map copy;
    copy.swap(map);
    for (auto& [key, value] : copy)
        if (StartsWith(key, from))
            map.emplace(to + key.substr(from.size()), std::move(value));
}

template <class Map>
void EraseKeysWithPrefix(Map& map, const std::string& prefix)
{
    for (auto it = map.lower_bound(prefix); it != map.end() && StartsWith(it->first, prefix);)
        it = map.erase(it);
}

// Only slots 1 and 2 of a container take a preset.
bool CheckLoadSlot(uint32_t slot, const PresetDataId& id, const char* function)
{
    if (slot == 0) {
        VELBRIN_LOG_TEXT(kChannel, LogLevel::Info, "Cannot load a preset on slot 0 ", id.ToString());
        return false;
    }
    if (slot > kSonalithSlotCount) {
        PRESET_LOG_AS(LogLevel::Error, function, "Cannot convert on slot bigger than 2 (sonalith slots nb)",
                      id.ToString());
        return false;
    }
    return true;
}

} // namespace

bool PresetData::ConvertPresetToSonalithSlot(uint32_t slot, int mode)
{
    if (!CheckLoadSlot(slot, mId, "ConvertPresetToSonalithSlot"))
        return false;
    const PresetDataId single = mId;
    std::vector<PresetDataId> singleChildren = mSlots;

    mSlots.assign(kSonalithSlotCount, PresetDataId());
    mSlotParts.assign(kSonalithSlotCount, {});
    mSlots[slot - 1] = single;
    mSlotParts[slot - 1] = std::move(singleChildren);
    if (slot == 1) {
        mId.mInstrumentPart1 = single.mInstrumentId;
        mId.mInstrumentPart1VariationIdx = single.mVariationIndex;
    } else {
        mId.mInstrumentPart2 = single.mInstrumentId;
        mId.mInstrumentPart2VariationIdx = single.mVariationIndex;
    }
    mId.mInstrumentId = kSonalithInstrumentId;
    mId.mMode = mode;
    VELBRIN_LOG_ERROR(kChannel, "VERSION_STRING not defined !");
    mId.mVersion = ContainerVersionText();

    const std::string prefix = ContainerSlotPrefix(slot);
    MoveKeysBetweenPrefixes(mParameters, "", prefix);
    MoveKeysBetweenPrefixes(mStringParameters, "", prefix);
    if (slot == 2) {
        for (auto& [key, value] : mStringParameters)
            if (StartsWith(key, prefix + kHardwareMappingKey))
                ShiftHardwareMapping(value, kSecondSlotMappingOffset, true);
    }
    return true;
}

bool PresetData::ConvertSonalithSlotToPluginSingle(uint32_t slot, bool keepName)
{
    if (slot == 0) {
        VELBRIN_LOG_TEXT(kChannel, LogLevel::Info, "Cannot convert slot 0 (Not supported) - ", mId.ToString());
        return false;
    }
    if (!IsContainerInstrument(static_cast<uint32_t>(mId.mInstrumentId))) {
        VELBRIN_LOG_ERROR(kChannel, "Can convert ONLY sonalith - ", mId.ToString());
        return false;
    }
    if (mId.mMode == 0 && slot != 1) {
        VELBRIN_LOG_ERROR(kChannel, "Cannot convert slot ", slot, " as the current slot is a Single - ", mId.ToString());
        return false;
    }
    if (slot > mSlots.size()) {
        VELBRIN_LOG_ERROR(kChannel, "Trying to extract slot ", slot, " to single when preset only has ", mSlots.size(),
                          " children - ", mId.ToString());
        return false;
    }
    const std::string keptName = keepName && !mId.IsTwoPartMulti() ? mId.mName : std::string();

    PresetDataId single = mSlots[slot - 1];
    // Records of older files may carry fewer part lists than children.
    std::vector<PresetDataId> singleChildren = slot <= mSlotParts.size() ? mSlotParts[slot - 1] : std::vector<PresetDataId>();
    mId = std::move(single);
    mSlots = std::move(singleChildren);
    mSlotParts.resize(mSlots.size());
    if (!keptName.empty())
        mId.mName = keptName;

    const std::string prefix = ContainerSlotPrefix(slot);
    MoveKeysBetweenPrefixes(mParameters, prefix, "");
    MoveKeysBetweenPrefixes(mStringParameters, prefix, "");
    if (slot == 2) {
        for (auto& [key, value] : mStringParameters)
            if (StartsWith(key, kHardwareMappingKey))
                ShiftHardwareMapping(value, kSecondSlotMappingOffset, false);
    }
    return true;
}

bool PresetData::ReplaceSonalithSlotWithPluginSingle(const PresetData& source, uint32_t slot)
{
    if (!CheckLoadSlot(slot, mId, "ReplaceSonalithSlotWithPluginSingle"))
        return false;
    if (mId.mInstrumentId != kSonalithInstrumentId) {
        VELBRIN_LOG_ERROR(kChannel, "Cannot replace a slot in a preset that is not an sonalith preset.", mId.ToString());
        return false;
    }
    if (source.mId.mInstrumentId == kSonalithInstrumentId) {
        VELBRIN_LOG_ERROR(kChannel, "Must replace an sonalith slot with a single instrument preset data source.",
                          mId.ToString());
        return false;
    }
    if (mId.mMode != 1) {
        VELBRIN_LOG_ERROR(kChannel, "Sonalith presets must have eMode_Multi.", mId.ToString());
        return false;
    }
    if (mSlots.size() < kSonalithSlotCount)
        mSlots.resize(kSonalithSlotCount);
    if (mSlotParts.size() < kSonalithSlotCount)
        mSlotParts.resize(kSonalithSlotCount);
    mSlots[slot - 1] = source.mId;
    mSlotParts[slot - 1] = source.mSlots;
    if (slot == 1) {
        mId.mInstrumentPart1 = source.mId.mInstrumentId;
        mId.mInstrumentPart1VariationIdx = source.mId.mVariationIndex;
    } else {
        mId.mInstrumentPart2 = source.mId.mInstrumentId;
        mId.mInstrumentPart2VariationIdx = source.mId.mVariationIndex;
    }
    VELBRIN_LOG_ERROR(kChannel, "VERSION_STRING not defined !");
    mId.mVersion = ContainerVersionText();

    const std::string prefix = ContainerSlotPrefix(slot);
    EraseKeysWithPrefix(mParameters, prefix);
    EraseKeysWithPrefix(mStringParameters, prefix);
    for (const auto& [key, value] : source.mParameters)
        mParameters[prefix + key] = value;
    for (const auto& [key, value] : source.mStringParameters)
        mStringParameters[prefix + key] = value;
    return true;
}

bool PresetData::RemoveSlot(uint32_t slot)
{
    if (slot == 0) {
        VELBRIN_LOG_ERROR(kChannel, "This preset is a Single - cannot remove slot - ", mId.ToString());
        return false;
    }
    if (!IsContainerInstrument(static_cast<uint32_t>(mId.mInstrumentId))) {
        VELBRIN_LOG_ERROR(kChannel, "Can remove slot ONLY on sonalith - ", mId.ToString());
        return false;
    }
    if (mSlots.size() < slot) {
        VELBRIN_LOG_ERROR(kChannel, "Trying to remove slot ", slot, " when preset only has ", mSlots.size(),
                          " children - ", mId.ToString());
        return false;
    }
    if (slot == 1) {
        mId.mInstrumentPart1 = 0;
        mId.mInstrumentPart1VariationIdx = -1;
    } else if (slot == 2) {
        mId.mInstrumentPart2 = 0;
        mId.mInstrumentPart2VariationIdx = -1;
    }
    mSlots[slot - 1] = PresetDataId();
    if (slot <= mSlotParts.size())
        mSlotParts[slot - 1].clear();
    const std::string prefix = ContainerSlotPrefix(slot);
    EraseKeysWithPrefix(mParameters, prefix);
    EraseKeysWithPrefix(mStringParameters, prefix);
    return true;
}

bool PresetData::ConvertPresetChildXToChildY(int x, int y)
{
    if (x == y) {
        VELBRIN_LOG_TEXT(kChannel, LogLevel::Info, "Do not convert when src and dest are identical");
        return false;
    }
    const auto instrument = static_cast<uint32_t>(mId.mInstrumentId);
    if (GetSlotPrefixAndName(0, instrument).first.empty()) {
        VELBRIN_LOG_ERROR(kChannel, "Cannot convert slot when no instrument specified - ", mId.ToString());
        return false;
    }
    const std::string from = GetSlotPrefixAndName(x + 1, instrument).first;
    const std::string to = GetSlotPrefixAndName(y + 1, instrument).first;
    MoveKeysBetweenPrefixes(mParameters, from, to);
    MoveKeysBetweenPrefixes(mStringParameters, from, to);
    return true;
}

bool PresetData::SetFxSelectorsFromFirstSlot()
{
    if (mSlots.empty() || mId.mInstrumentId != kSonalithInstrumentId)
        return false;
    const int32_t firstInstrument = mSlots[0].mInstrumentId;
    const EffectSelectors selectors = firstInstrument == 0
        ? EffectSelectors{0, 0}
        : GetEffectSelectors(GetInstrumentName(static_cast<uint32_t>(firstInstrument)));
    constexpr float kSelectorStep = 1.0f / 12.0f;
    mParameters["FX1_SELECTOR"] = static_cast<float>(selectors.mFirst) * kSelectorStep;
    mParameters["FX2_SELECTOR"] = static_cast<float>(selectors.mSecond) * kSelectorStep;
    return true;
}

bool PresetData::UpdateVariationIndexFromParameter()
{
    mId.mVariationIndex = 0;
    if (const InstrumentVariations* variations = FindInstrumentVariations(static_cast<uint32_t>(mId.mInstrumentId))) {
        const auto parameter = mParameters.find(std::string(variations->mParameterName));
        if (parameter == mParameters.end())
            return false;
        mId.mVariationIndex = VariationIndexFromValue(parameter->second, variations->mNames.size());
    }
    if (mId.mInstrumentId == 7)
        mId.mMode = mId.mVariationIndex != 0 ? 1 : 0;
    return true;
}

bool PresetData::RemoveParameters(const std::vector<std::string>& floatKeys, const std::vector<std::string>& textKeys)
{
    bool erased = false;
    for (const auto& key : floatKeys)
        erased = mParameters.erase(key) > 0 || erased;
    for (const auto& key : textKeys)
        erased = mStringParameters.erase(key) > 0 || erased;
    return erased;
}

PresetData MakePresetDataForSlot(const PresetDataId& id, const PresetData& source, uint32_t slot, int32_t instrumentId)
{
    PresetData data(source.mId);
    data.mSlots = source.mSlots;
    data.mSlotParts = source.mSlotParts;
    if (slot == 0) {
        data.mId = id;
        data.mId.mInstrumentId = instrumentId;
        if (instrumentId == 26)
            data.mId.mMode = 1;
        const int32_t slotCount = GetSlotCount(static_cast<uint32_t>(instrumentId));
        if (slotCount != 0 && data.mId.mMode == 1) {
            data.mSlots.resize(static_cast<std::size_t>(slotCount));
            if (instrumentId != kSonalithInstrumentId) {
                for (PresetDataId& child : data.mSlots) {
                    child.mMode = 0;
                    child.mInstrumentId = data.mId.mInstrumentId;
                }
            }
        }
    } else {
        if (source.mId.mMode == 0) {
            data.mId = id;
            data.mId.mInstrumentId = kSonalithInstrumentId;
            data.mId.mMode = 0;
        }
        if (slot > data.mSlots.size())
            throw std::out_of_range("invalid vector subscript");
        data.mSlots[slot - 1] = id;
    }
    data.mId.mRuntimeFlag1 = false;
    data.mId.mRuntimeFlag2 = false;
    return data;
}

} // namespace Velbrin::JuceVelbrinLib

#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <string>

namespace Velbrin::JuceVelbrinLib {

namespace {


// The child identity of a slot (1-based), or null.
const PresetDataId* FindSlotId(const PresetData& preset, int slot)
{
    if (slot < 1 || static_cast<std::size_t>(slot) > preset.mSlots.size())
        return nullptr;
    return &preset.mSlots[static_cast<std::size_t>(slot) - 1];
}

} // namespace

PresetData IPresetParamWrapper::BuildPresetData(int slot, int mode)
{
    PresetData copy = mManager->GetCurrentPreset();
    RemoveFilteredParams(copy, slot, mode);
    for (const std::uint32_t index : GetParamIndices(slot, mode))
        StoreParamValue(copy, index, mode);
    return copy;
}

bool IPresetParamWrapper::ApplyPresetData(PresetData& preset, int slot, int mode)
{
    const bool wholeSingle = IsMultiCapableInstrument(preset.mId.mInstrumentId) && preset.mId.mMode == 0;
    const std::vector<std::uint32_t> indices = GetParamIndices(wholeSingle ? 0 : slot, mode);
    return ApplyParameters(indices, preset, slot, mode);
}

bool IPresetParamWrapper::ApplyParameters(const std::vector<std::uint32_t>& indices, PresetData& preset, int slot,
                                          int mode)
{
    if (const PresetDataId* child = FindSlotId(preset, slot); child && (child->mName.empty() || child->mPack.empty())) {
        // An empty slot is not applied: its parameters only get the finishing step.
        for (const std::uint32_t index : indices)
            FinishParamValue(preset, index, mode);
        return true;
    }
    for (const std::uint32_t index : indices)
        ApplyParamValue(preset, index, mode);
    ApplySlotData(preset, slot, mode);
    StampVersions(preset);
    for (const std::uint32_t index : indices)
        FinishParamValue(preset, index, mode);
    return true;
}

std::vector<std::uint32_t> IPresetParamWrapper::GetParamIndicesOfPart(int part, int slot)
{
    std::vector<std::uint32_t> indices;
    for (const std::uint32_t index : GetParamIndices(slot, 0)) {
        if (GetParamPart(index) == part)
            indices.push_back(index);
    }
    return indices;
}

PresetData IPresetParamWrapper::BuildPartPresetData(int part, int slot)
{
    PresetData data;
    for (const std::uint32_t index : GetParamIndicesOfPart(part, slot))
        StoreParamValue(data, index, 0);
    return data;
}

bool IPresetParamWrapper::CopyPartParameters(int sourcePart, int targetPart, int slot)
{
    PresetData data = BuildPartPresetData(sourcePart, slot);
    if (slot >= 1) {
        // The values were stored under the slot's names: take them out of the slot as a
        // single preset (a container of that many slots gives the conversion its frame).
        data.mId = PresetDataId();
        data.mId.mInstrumentId = static_cast<int32_t>(kSonalithVInstrumentId);
        data.mId.mMode = 1;
        data.mSlots.assign(static_cast<std::size_t>(slot), PresetDataId());
        data.mSlotParts.assign(static_cast<std::size_t>(slot), {});
        data.ConvertSonalithSlotToPluginSingle(static_cast<uint32_t>(slot), false);
    }
    data.mId = mManager->GetEditedPresetId();
    data.ConvertPresetChildXToChildY(sourcePart, targetPart);
    if (slot >= 1)
        data.ConvertPresetToSonalithSlot(static_cast<uint32_t>(slot), 2);
    return ApplyParameters(GetParamIndicesOfPart(targetPart, slot), data, slot, 0);
}

void IPresetParamWrapper::StampVersions(PresetData& preset)
{
    preset.mId.mVersion = GetVersionText(preset.mId.mInstrumentId);
    for (PresetDataId& id : preset.mSlots)
        id.mVersion = GetVersionText(id.mInstrumentId);
    for (std::vector<PresetDataId>& parts : preset.mSlotParts) {
        for (PresetDataId& id : parts)
            id.mVersion = GetVersionText(id.mInstrumentId);
    }
}

std::string IPresetParamWrapper::GetVersionText(int instrumentId)
{
    if (instrumentId == kQuarvelConnectInstrumentId)
        return kProgramVersionText;
    if (instrumentId >= 0) {
        if (const InstrumentEntry* entry = FindInstrument(static_cast<uint32_t>(instrumentId)))
            return std::to_string(entry->mGeneration);
    }
    return "0";
}

} // namespace Velbrin::JuceVelbrinLib

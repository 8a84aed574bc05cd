// Slots and multi presets of IPresetManager: replacing a slot with a loaded preset, the
// base load, selecting, renaming and converting slots and parts.
#include "jucevelbrinlib/src/Preset/IPresetManager.h"

#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"

#include "jucevelbrinlib/src/Utils/IUndoSystem.h"

#include "basictools/CLog.h"

#include <string>

namespace Velbrin::JuceVelbrinLib {

namespace {

constexpr const char* kChannel = "preset";

std::size_t ToIndex(int slot)
{
    return static_cast<std::size_t>(slot) - 1;
}

} // namespace

void IPresetManager::ReplaceSlotWithPreset(const PresetData& preset, int slot)
{
    mLastLoadedSlot = slot;
    PresetData& current = mState.mCurrentPreset;
    if (slot <= 0 || preset.mId.mMode == 0) {
        // A whole preset, or a single preset (which replaces the current one whatever the slot).
        current = preset;
        if (slot <= 0 && current.mSlotParts.size() != current.mSlots.size())
            current.mSlotParts.resize(current.mSlots.size());
        mState.mModified = false;
    } else {
        const auto unsignedSlot = static_cast<uint32_t>(slot);
        if (current.mSlots.empty())
            current.ConvertPresetToSonalithSlot(unsignedSlot, preset.mId.mMode);
        if (current.mSlotParts.size() != current.mSlots.size())
            current.mSlotParts.resize(current.mSlots.size());
        current.RemoveSlot(unsignedSlot);
        if (unsignedSlot <= preset.mSlots.size())
            current.mSlots.at(ToIndex(slot)) = preset.mSlots[ToIndex(slot)];
        if (unsignedSlot <= preset.mSlotParts.size())
            current.mSlotParts.at(ToIndex(slot)) = preset.mSlotParts[ToIndex(slot)];
        if (slot == 1) {
            current.mId.mInstrumentPart1 = current.mSlots.at(0).mInstrumentId;
            current.mId.mInstrumentPart1VariationIdx = current.mSlots.at(0).mVariationIndex;
        } else if (slot == 2) {
            current.mId.mInstrumentPart2 = current.mSlots.at(1).mInstrumentId;
            current.mId.mInstrumentPart2VariationIdx = current.mSlots.at(1).mVariationIndex;
        }
        for (const auto& [name, value] : preset.mParameters)
            current.mParameters[name] = value;
        for (const auto& [name, value] : preset.mStringParameters)
            current.mStringParameters[name] = value;
    }
    if (mPresetParamWrapper)
        mPresetParamWrapper->StampVersions(current);
    PostPresetMessage(kMessageCurrentPresetChanged);
}

bool IPresetManager::LoadPresetData(PresetData& preset, const PresetLoadRequest& request)
{
    IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
    if (!PresetLoader::LoadPreset(preset, request.mSlot, wrapper, IsAlternateLoadMode(), request.mBackground))
        return false;
    ReplaceSlotWithPreset(preset, request.mSlot);
    if (mPresetBrowserController)
        mPresetBrowserController->OnPresetLoaded(preset);
    return true;
}

void IPresetManager::SelectSlot(std::uint32_t /*paramId*/, int slot, int part)
{
    mState.mModified = true;
    const PresetData& current = mState.mCurrentPreset;
    PresetDataId selected;
    int selectedPart = -1;
    if (slot >= 1) {
        if (static_cast<std::size_t>(slot) > current.mSlots.size())
            return;
        const PresetDataId& slotId = current.mSlots[ToIndex(slot)];
        const std::vector<PresetDataId>* parts =
            ToIndex(slot) < current.mSlotParts.size() ? &current.mSlotParts[ToIndex(slot)] : nullptr;
        if (slotId.mMode == 1 && parts && part >= 0 && static_cast<std::size_t>(part) < parts->size()) {
            selected = (*parts)[static_cast<std::size_t>(part)];
            selectedPart = part;
        } else {
            selected = slotId;
        }
    } else if (current.mId.mMode == 1 && part >= 0 && static_cast<std::size_t>(part) < current.mSlots.size()) {
        selected = current.mSlots[static_cast<std::size_t>(part)];
        selectedPart = part;
    } else {
        selected = current.mId;
    }
    // The selection is only kept up to date while somebody listens.
    if (mListeners.empty())
        return;
    mSelectedPresetId = selected;
    mSelectedSlot = slot;
    mSelectedPart = selectedPart;
    PostPresetMessage(kMessageSelectionChanged);
}

void IPresetManager::RenameSlotPreset(const PresetDataId& source, int slot, int part)
{
    PresetData& current = mState.mCurrentPreset;
    PresetDataId* target = nullptr;
    if (slot >= 1) {
        if (ToIndex(slot) < current.mSlotParts.size() && ToIndex(slot) < current.mSlots.size()) {
            auto& parts = current.mSlotParts[ToIndex(slot)];
            if (part >= 0 && static_cast<std::size_t>(part) < parts.size())
                target = &parts[static_cast<std::size_t>(part)];
        }
    } else if (part >= 0 && static_cast<std::size_t>(part) < current.mSlots.size()) {
        target = &current.mSlots[static_cast<std::size_t>(part)];
    }
    if (!target)
        return;
    target->mName = source.mName;
    mState.mModified = true;
    if (mListeners.empty())
        return;
    mSelectedPresetId = slot >= 1 ? current.mSlots[ToIndex(slot)] : *target;
    mSelectedSlot = slot;
    mSelectedPart = part;
    PostPresetMessage(kMessageSelectionChanged);
}

void IPresetManager::SetCurrentPresetId(const PresetDataId& id, int instrumentId)
{
    PresetData& current = mState.mCurrentPreset;
    current.mId = id;
    if (!IsMultiCapableInstrument(instrumentId))
        return;
    if (IsMultiCapableInstrument(current.mId.mInstrumentId)) {
        current.mId.mInstrumentId = instrumentId;
        if (current.mId.mMode != 0)
            return;
    } else {
        current.mId.mMode = 0;
        current.mId.mInstrumentId = instrumentId;
    }
    // A single container of two slots: the identity in slot 1, nothing in slot 2.
    current.mSlots.resize(2);
    current.mSlots[0] = id;
    current.mSlots[1] = PresetDataId();
}

bool IPresetManager::IsEditedPresetMultiCapable() const
{
    const PresetData& current = mState.mCurrentPreset;
    return IsMultiCapableInstrument(current.mId.mInstrumentId) && mEditedSlot >= 1 &&
           static_cast<std::size_t>(mEditedSlot) <= current.mSlots.size();
}

PresetDataId& IPresetManager::GetEditedPresetId()
{
    PresetData& current = mState.mCurrentPreset;
    return IsEditedPresetMultiCapable() ? current.mSlots[ToIndex(mEditedSlot)] : current.mId;
}

std::vector<PresetDataId>& IPresetManager::GetEditedLevelIds()
{
    PresetData& current = mState.mCurrentPreset;
    if (IsEditedPresetMultiCapable() && ToIndex(mEditedSlot) < current.mSlotParts.size())
        return current.mSlotParts[ToIndex(mEditedSlot)];
    return current.mSlots;
}

bool IPresetManager::ConvertToMulti()
{
    PresetDataId& id = mState.mCurrentPreset.mId;
    VELBRIN_LOG_NOTICE(kChannel, "Convert Single On Slot 1 To Multi ", id.ToString());
    AddSessionEvent("Multi", "Convert To Multi", 1);
    id.mMode = 1;
    id.mRuntimeFlag1 = true;
    if ((id.mInstrumentId == 1 || id.mInstrumentId == 60) && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0 &&
        !id.mRuntimeFlag2)
        id.mRuntimeFlag2 = true;
    mState.mModified = true;
    PostPresetMessage(kMessageCurrentPresetChanged);
    return true;
}

void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstPart)
{
    // A copy: the identity may be an element of the level that is resized below.
    const PresetDataId id = GetEditedPresetId();
    std::vector<PresetDataId>& level = GetEditedLevelIds();
    VELBRIN_LOG_ERROR(kChannel, "Convert Single To Multi ", id.ToString());
    if (id.mMode == 1)
        return;
    JuceVelbrinLib::IUndoSystem* undo = GetUndoSystemWithoutTransaction();
    if (undo) {
        BeginPresetUndoRecord(0);
        undo->BeginTransaction("Convert to Multi", true);
    }
    const int slotCount = GetNbSlots(static_cast<uint32_t>(id.mInstrumentId));
    level.assign(static_cast<std::size_t>(slotCount > 0 ? slotCount : 0), id);
    PresetData& current = mState.mCurrentPreset;
    if (current.mSlotParts.size() != current.mSlots.size())
        current.mSlotParts.assign(current.mSlots.size(), {});
    GetEditedPresetId().mMode = 1;
    if (copyFirstPart) {
        RequirePresetParamWrapper().UsePresetEditFilter();
        const int count = static_cast<int>(GetEditedLevelIds().size());
        for (int part = 1; part < count; ++part)
            CopyPart(0, part);
    }
    UpdateSlotModeParam(mEditedSlot);
    PostPresetMessage(kMessageCurrentPresetChanged);
    if (undo) {
        CancelPresetUndoRecord();
        undo->EndTransaction(true);
    }
}

void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PresetDataId& id = GetEditedPresetId();
    VELBRIN_LOG_ERROR(kChannel, "Convert Multi To Single ", id.ToString());
    id.mMode = 0;
    UpdateSlotModeParam(mEditedSlot);
    PostPresetMessage(kMessageCurrentPresetChanged);
}

bool IPresetManager::TurnMultiToSingle(int removedSlot)
{
    PresetData& current = mState.mCurrentPreset;
    VELBRIN_LOG_NOTICE(kChannel, "Turn Multi to Single By removing slot ", removedSlot);
    current.mId.mMode = 0;
    if (current.mSlots.size() == 2)
        current.mId.mName = current.mSlots[removedSlot == 2 ? 0 : 1].mName;
    PostPresetMessage(kMessageCurrentPresetChanged);
    return true;
}

bool IPresetManager::CopyPart(int sourcePart, int targetPart)
{
    SetPresetLoading(true, mEditedSlot);
    bool result = false;
    try {
        IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
        wrapper.UsePresetEditFilter();
        result = wrapper.CopyPartParameters(sourcePart, targetPart, mEditedSlot);
    } catch (...) {
        SetPresetLoading(false, mEditedSlot);
        throw;
    }
    SetPresetLoading(false, mEditedSlot);
    return result;
}

bool IPresetManager::LoadPresetIntoPart(const PresetDataId& id, int sourcePart, int targetPart)
{
    const std::string undoName = "Single " + std::to_string(targetPart + 1) + " Load : " + id.mName;
    JuceVelbrinLib::IUndoSystem* undo = GetUndoSystemWithoutTransaction();
    if (undo)
        undo->BeginTransaction(undoName, true);
    SetPresetLoading(true, mEditedSlot);
    bool result = false;
    try {
        IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
        wrapper.UsePresetEditFilter();
        PresetData data;
        if (mPresetBrowserController) {
            const std::string path = mPresetBrowserController->GetPresetFilePath(id, false);
            if (!path.empty())
                PresetData::ReadPresetFile(path, data, kReadCheckFileSystem | kReadUpdateToCurrentVersion);
        }
        data.ConvertPresetChildXToChildY(sourcePart == -1 ? 0 : sourcePart, targetPart);
        if (mEditedSlot >= 1)
            data.ConvertPresetToSonalithSlot(static_cast<uint32_t>(mEditedSlot), 2);
        result = wrapper.ApplyParameters(wrapper.GetParamIndicesOfPart(targetPart, mEditedSlot), data, mEditedSlot, 0);
        std::vector<PresetDataId>& level = GetEditedLevelIds();
        if (result && targetPart >= 0 && static_cast<std::size_t>(targetPart) < level.size())
            level[static_cast<std::size_t>(targetPart)] = id;
    } catch (...) {
        SetPresetLoading(false, mEditedSlot);
        if (undo)
            undo->EndTransaction(false);
        throw;
    }
    SetPresetLoading(false, mEditedSlot);
    if (undo)
        undo->EndTransaction(false);
    return result;
}

} // namespace Velbrin::JuceVelbrinLib

#include "wrapperlib/src/Params/PresetManager.h"

#include "wrapperlib/src/Params/AsyncPresetLoader.h"
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/IBaseController.h"

#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include "basictools/CLog.h"
#include "basictools/FileHelpers.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>

namespace Velbrin::WrapperLib {

using JuceVelbrinLib::PresetData;
using JuceVelbrinLib::PresetDataId;

namespace {

// Entries of the controller's table of 67 built-in internal parameters.
constexpr int kPresetLoadingEntry = 4;
constexpr int kPresetModeEntry = 5;
constexpr int kMapControllerTabEntry = 13;
constexpr int kUrlAudioStreamerPlayEntry = 56;
// Entries of its table of 22 built-in internal parameters.
constexpr int kBrowsingModeEntry = 11;    // "Hardware BorvikMk2 Filter Mode"
constexpr int kBrowsingDisplayEntry = 12; // "Hardware BorvikMk2 Filter Display"

constexpr const char* kSoundDesignMarker = "sounddesignmode.txt";

// 100-nanosecond ticks since 1970-01-01 UTC.
std::int64_t NowTicks()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

} // namespace

PresetManager::PresetManager(IBaseController* controller)
    : IPresetManager(std::make_unique<AsyncPresetLoader>(*this, controller))
    , mController(controller)
{
    SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(this, controller));
    const ModeMarkers markers = ReadModeMarkerFiles();
    mSoundDesignModeAvailable = markers.mSoundDesignAvailable;
    mSoundDesignModeOn = markers.mSoundDesignOn;
    mValidatorMode = markers.mValidatorMode;
    mState.mCurrentPreset.mId.mInstrumentId = JuceVelbrinLib::kQuarvelConnectInstrumentId;
    mSessionStartTicks = NowTicks();
}

PresetManager::~PresetManager()
{
    // The worker uses this manager's mutex and flags: it ends before they go.
    GetAsyncLoader().StopWorker();
    std::optional<DeferredPresetLoad> pending;
    {
        std::lock_guard lock(mPendingMutex);
        pending.swap(mPendingFinish);
    }
}

AsyncPresetLoader& PresetManager::GetAsyncLoader() const
{
    return static_cast<AsyncPresetLoader&>(*GetPresetLoader());
}

// ---- Built-in parameters -----------------------------------------------------------------

std::uint32_t PresetManager::FindBuiltinExtraParam(int entry, int slot) const
{
    if (!mController)
        return kNoParamId;
    const ParamInterface* param = std::as_const(mController->GetParamManager()).GetReservedExtra(entry, slot);
    return param ? param->GetId() : kNoParamId;
}

std::uint32_t PresetManager::FindBuiltinInternalParam(int entry, int slot) const
{
    if (!mController)
        return kNoParamId;
    const IParamManager& params = mController->GetParamManager();
    return params.HasReservedInternal(entry, slot) ? params.GetReservedInternal(entry, slot).GetId() : kNoParamId;
}

void PresetManager::SetBuiltinValue(std::uint32_t id, float value)
{
    if (mController && id != kNoParamId)
        mController->GetParamManager().SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(value));
}

// ---- Session record ------------------------------------------------------------------------

void PresetManager::MergeSessionData(const nlohmann::json& patch)
{
    mSessionData.merge_patch(patch);
}

void PresetManager::AddSessionEvent(const std::string& category, const std::string& event, int rev)
{
    AddSessionEventWithContent(category, event, nlohmann::json(), rev);
}

void PresetManager::AddSessionEventWithContent(const std::string& category, const std::string& event,
                                               nlohmann::json&& content, int rev)
{
    try {
        const std::int64_t ts = NowTicks() / 10000000;
        nlohmann::json entry = nlohmann::json::object();
        if (content.is_object())
            entry = std::move(content);
        else if (!content.is_null())
            entry["content"] = std::move(content);
        entry["ts"] = ts;
        entry["rev"] = rev;
        entry["Event"] = event;
        entry["Category"] = category;
        if (mSessionData.is_null())
            mSessionData = nlohmann::json::object();
        nlohmann::json& events = mSessionData["Events"];
        events.push_back(std::move(entry));
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("stats", "Error while adding stats ", category, " : ", error.what());
    }
}

void PresetManager::CloseSession()
{
    const std::int64_t now = NowTicks();
    const std::time_t seconds = static_cast<std::time_t>(now / 10000000);
    std::string date = std::ctime(&seconds);
    std::erase(date, '\n');
    const auto duration = static_cast<std::int32_t>((now - mSessionStartTicks) / 10000000);
    MergeSessionData({{"session_data", {{"Date", date}, {"duration_s", duration}, {"rev", 1}}}});
}

// ---- Modes -----------------------------------------------------------------------------------

void PresetManager::SetSoundDesignModeOn(bool on)
{
    mSoundDesignModeOn = on;
    // Nothing is reported when the marker cannot be written; the mode holds until the end.
    WriteFileAtomically(GetModeMarkerFolder() + "/" + kSoundDesignMarker, on ? "1" : "0");
}

// ---- Forwarders ------------------------------------------------------------------------------

JuceVelbrinLib::DeclarativeUI::UIBuilder* PresetManager::GetUIBuilder()
{
    return mController ? mController->GetUIBuilder() : nullptr;
}

JuceVelbrinLib::DeclarativeUI::UIBuilder* PresetManager::CreateUIBuilder(int slot, JuceVelbrinLib::SmartComponent* root)
{
    return mController ? mController->CreateUIBuilder(slot, root) : nullptr;
}

bool PresetManager::OpenProductWebPage(const std::string& page, const std::string& anchor, bool external)
{
    return mController && mController->OpenProductWebPage(page, anchor, external);
}

void PresetManager::SetBrowsingParamValue(float value)
{
    SetBuiltinValue(FindBuiltinInternalParam(kBrowsingModeEntry, 0), value);
}

void PresetManager::SelectBrowsingParamItem(float index)
{
    const std::uint32_t id = FindBuiltinInternalParam(kBrowsingDisplayEntry, 0);
    if (id == kNoParamId)
        return;
    const std::size_t items = mController->GetParamManager().GetParamInterface(id).GetNbItems();
    const float value = items > 1 ? std::trunc(index) / static_cast<float>(items - 1) : 0.0f;
    SetBuiltinValue(id, value);
}

void PresetManager::ShowControlOnKeyboard(int control)
{
    if (mController)
        mController->ShowControlOnKeyboard(control);
}

void PresetManager::SetMapControllerTab(float value)
{
    SetBuiltinValue(FindBuiltinExtraParam(kMapControllerTabEntry, 0), value);
}

float PresetManager::GetMapControllerTab()
{
    const std::uint32_t id = FindBuiltinExtraParam(kMapControllerTabEntry, 0);
    return id == kNoParamId ? 0.0f : mController->GetParamFloat(id);
}

bool PresetManager::IsPresetLoading()
{
    return mController && mController->IsPresetLoadingFlag();
}

void PresetManager::SetPresetLoading(bool loading, int slot)
{
    if (!mController)
        return;
    mController->SetPresetLoadingFlag(loading);
    if (slot == 0) {
        if (const std::uint32_t id = FindBuiltinExtraParam(kPresetLoadingEntry, 0); id != kNoParamId) {
            VELBRIN_LOG_NOTICE("audio_engine", "[Controller] set param PresetLoading to ", loading ? 1 : 0);
            SetBuiltinValue(id, loading ? 1.0f : 0.0f);
        }
    }
    if (loading) {
        mController->BeginPresetUndo(0);
    } else {
        mController->EndPresetUndo();
        NotifyPresetLoadingFinished();
    }
}

void PresetManager::UpdateSlotModeParam(int slot)
{
    if (slot < 0 || slot > 2)
        return;
    const PresetData& current = mState.mCurrentPreset;
    bool multi = false;
    if (slot == 0)
        multi = current.mId.mMode != 0;
    else if (static_cast<std::size_t>(slot) <= current.mSlots.size())
        multi = current.mSlots[static_cast<std::size_t>(slot) - 1].mMode != 0;
    SetBuiltinValue(FindBuiltinExtraParam(kPresetModeEntry, slot), multi ? 1.0f : 0.0f);
}

bool PresetManager::IsSlotSwitchInProgress()
{
    return mController && mController->IsSlotSwitchInProgress();
}

void PresetManager::ReplaceSlotWithPreset(const PresetData& preset, int slot)
{
    IPresetManager::ReplaceSlotWithPreset(preset, slot);
    const bool singleContainer = JuceVelbrinLib::IsMultiCapableInstrument(preset.mId.mInstrumentId) && preset.mId.mMode == 0;
    UpdateSlotModeParam(singleContainer && slot == 0 ? 1 : slot);
}

void PresetManager::SelectSlot(std::uint32_t paramId, int slot, int part)
{
    IPresetManager::SelectSlot(paramId, slot, part);
    const PresetDataId& id = mState.mCurrentPreset.mId;
    if (id.mInstrumentId != static_cast<int32_t>(JuceVelbrinLib::kSonalithVInstrumentId) || id.mMode != 0)
        return;
    const std::uint32_t local = InternalParamIds::GetParamIndex(paramId);
    if (local >= kParamIdSlotStride)
        return;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(id.mInstrumentId);
    if (!descriptors)
        return;
    const ParamDescriptor& descriptor = descriptors->GetDescriptor(paramId);
    if (!descriptor.mMappingFlags.test(MappingFlag::kMappable) || descriptor.mNbMapping == 4)
        ConvertToMulti();
}

bool PresetManager::SavePreset(const PresetData& preset, int slot, bool reload)
{
    PresetData copy = preset;
    copy.mId.mProductIds.clear();
    copy.mId.mProductText.clear();
    for (PresetDataId& id : copy.mSlots) {
        id.mProductIds.clear();
        id.mProductText.clear();
    }
    return IPresetManager::SavePreset(copy, slot, reload);
}

bool PresetManager::IsLoadPrepared() const
{
    return GetAsyncLoader().IsPresetPrepared();
}

bool PresetManager::ConvertToMulti()
{
    if (IsLoadPrepared()) {
        VELBRIN_LOG_WARNING("preset", "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertToMulti();
    GetAsyncLoader().ClearPresetPrepared();
    return true;
}

bool PresetManager::TurnMultiToSingle(int removedSlot)
{
    if (IsLoadPrepared()) {
        VELBRIN_LOG_WARNING("preset", "Cannot come back to single during a preset load");
        return false;
    }
    IPresetManager::TurnMultiToSingle(removedSlot);
    GetAsyncLoader().ClearPresetPrepared();
    return true;
}

void PresetManager::SetEditedSlot(int slot)
{
    const int previous = mEditedSlot;
    IPresetManager::SetEditedSlot(slot);
    if (!mController)
        return;
    if (slot >= 1 && slot <= 3)
        mController->RebuildSlotEditor(slot);
    mController->SetMappingEditedSlot(slot, previous);
}

bool PresetManager::LoadMappingPage(int slot, std::optional<std::size_t> page)
{
    return mController && mController->LoadMappingPage(slot, page);
}

bool PresetManager::LoadSlotMappings(int slot, std::optional<std::size_t> page)
{
    if (!mController)
        return false;
    mController->LoadSlotMappings(slot, page);
    return true;
}

bool PresetManager::ApplyPresetState(const PresetData& state, bool /*x*/, bool y)
{
    return mController && mController->SetStateFromPresetData(state, true, y);
}

PresetData PresetManager::GetCurrentPresetData()
{
    return mController ? mController->GetCurrentPresetData() : PresetData();
}

bool PresetManager::ControllerHookA()
{
    return mController && mController->ControllerHookA();
}

bool PresetManager::ControllerHookB()
{
    return mController && mController->ControllerHookB();
}

bool PresetManager::ControllerHookC()
{
    return mController && mController->ControllerHookC();
}

bool PresetManager::ControllerQueryD()
{
    return mController && mController->ControllerQueryD();
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstPart)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(copyFirstPart);
    UpdateSlotModeParam(mEditedSlot);
}

void PresetManager::ImportSysExPresets(const std::string& file, std::vector<PresetData>& presets,
                                       const std::string& bankName)
{
    if (ISysExBankConverter* converter = mController ? mController->GetSysExBankConverter() : nullptr)
        converter->Convert(file, presets, bankName);
}

bool PresetManager::CanImportSysEx(const std::string& /*file*/, const std::string& /*bankName*/, bool /*flag*/)
{
    return mController && mController->GetSysExBankConverter() != nullptr;
}

bool PresetManager::GetSlotSettingText(const std::string& key, std::string& out, int slot)
{
    return mController && mController->GetSlotConstant(key, out, slot);
}

bool PresetManager::GetSlotSettingNumber(const std::string& key, float& out, int slot)
{
    return mController && mController->GetSlotNumber(key, out, slot);
}

void PresetManager::SetSlotSettingText(const std::string& key, std::string&& text, bool save, int slot)
{
    if (mController)
        mController->SetSlotSetting(key, text, slot, save);
}

void PresetManager::SetSlotSettingText(const std::string& key, const std::string& text, bool save, int slot)
{
    if (mController)
        mController->SetSlotSetting(key, text, slot, save);
}

void PresetManager::SetSlotSettingNumber(const std::string& key, float value, bool save, int slot)
{
    if (mController)
        mController->SetSlotSetting(key, value, slot, save);
}

bool PresetManager::IsMidiAssignActive()
{
    return mController && mController->IsMidiAssignActive();
}

void PresetManager::ExportNksFiles(const std::string& folder, const std::string& name, bool flag)
{
    if (mController)
        mController->ExportNksFiles(folder, name, flag);
}

OutputHWManager* PresetManager::GetHardwareOutputManager()
{
    return mController ? mController->GetHardwareOutputManager() : nullptr;
}

std::string PresetManager::GetParamNameFromDisplayName(const std::string& displayName)
{
    if (!mController)
        return {};
    const int bank = IsPresetLoaderThread() ? kAlternateBank : kLiveBank;
    const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(mController->GetSlotInstrumentKey(0, bank));
    if (!descriptors)
        return {};
    for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors) {
        if (descriptor.mDisplayName == displayName)
            return descriptor.mName;
    }
    return {};
}

void PresetManager::CollectSampleFiles(const PresetData& preset, std::vector<JuceVelbrinLib::FileToExport>& files,
                                       int flag)
{
    if (mController)
        mController->CollectSampleFiles(preset, files, flag);
}

void PresetManager::RestoreSampleFiles(PresetData& preset, std::vector<JuceVelbrinLib::FileToImport>& files, int flag)
{
    if (mController)
        mController->RestoreSampleFiles(preset, files, flag);
}

void PresetManager::SetPreviewFile(const std::string& path)
{
    if (mController)
        mController->SetPreviewFile(path);
}

void PresetManager::StopUrlAudioStreamer()
{
    SetBuiltinValue(FindBuiltinExtraParam(kUrlAudioStreamerPlayEntry, 0), 0.0f);
}

IUndoSystem* PresetManager::GetUndoSystem()
{
    return mController ? mController->GetUndoSystem() : nullptr;
}

IUndoSystemGetter* PresetManager::GetUndoSystemGetter()
{
    return mController ? mController->GetUndoSystemGetter() : nullptr;
}

void PresetManager::BeginPresetUndoRecord(int part)
{
    if (mController)
        mController->BeginPresetUndo(part);
}

void PresetManager::EndPresetUndoRecord()
{
    if (mController)
        mController->EndPresetUndo();
}

void PresetManager::CancelPresetUndoRecord()
{
    if (mController)
        mController->CancelPresetUndo();
}

bool PresetManager::IsPresetUndoRecordOpen()
{
    return mController && mController->IsPresetUndoOpen();
}

void PresetManager::RemoveSlotFromCurrentPreset(int slot)
{
    PresetData& current = mState.mCurrentPreset;
    if (!current.mId.mName.empty() && !current.mId.mPack.empty() && slot >= 1)
        current.RemoveSlot(static_cast<uint32_t>(slot));
}

bool PresetManager::IsSlotBusy(int slot)
{
    return mController && mController->IsSlotBusy(slot);
}

void PresetManager::SetEngineParamValue(std::uint32_t id, float value)
{
    if (mController)
        mController->WriteEngineParamValue(id, value);
}

} // namespace Velbrin::WrapperLib

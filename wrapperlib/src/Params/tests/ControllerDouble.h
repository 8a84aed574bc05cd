#pragma once
// A base controller for the preset tests: the parameters of one test instrument in a
// live and an alternate bank, a real undo system with the controller's preset undo
// record, and a record of every processing step a preset load asks for. The test
// instrument's descriptors are filed in the process-wide descriptor array.
#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/PresetUndoableChange.h"
#include "wrapperlib/src/Params/UndoSystem.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/IBaseController.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"

#include "ParamManagerDouble.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Velbrin::Testing {

using namespace Velbrin::WrapperLib;
using JuceVelbrinLib::PresetData;

// The test instrument: its key, and the descriptors the tests give it.
inline constexpr std::int32_t kTestInstrument = 77;

struct TestParam {
    std::string mName;
    bool mInternal = true;
    ParamValue mDefault{0.0f};
    std::vector<std::size_t> mFlags{ParamFlag::kSavedInPreset};
    const ItemList* mItems = nullptr;
    std::int32_t mSingleId = -1;
};

// Files the descriptors under the key, once per process and key (later calls with the
// same key keep the first list).
inline InstrumentParamDesc& FileTestInstrument(std::int32_t key, const std::vector<TestParam>& params)
{
    auto* array = InstrumentParamDescArray::GetInstance();
    if (array->Contains(key))
        return array->At(key);
    InstrumentParamDesc& descriptors = array->Create(key);
    std::int32_t internal = 0;
    std::int32_t hostVisible = 0;
    for (const TestParam& param : params) {
        ParamDescriptor descriptor;
        descriptor.mName = param.mName;
        descriptor.mDisplayName = "Display " + param.mName;
        descriptor.mDefaultValue = param.mDefault;
        descriptor.mItemList = param.mItems;
        descriptor.mIsDiscrete = param.mItems != nullptr;
        descriptor.mSingleId = param.mSingleId;
        descriptor.mFlags.reset(); // exactly the flags the test gives
        for (const std::size_t flag : param.mFlags)
            descriptor.mFlags.set(flag);
        if (param.mInternal)
            descriptors.AddDescriptor(descriptors.mInternalParamDescriptors, std::move(descriptor),
                                      static_cast<std::int32_t>(InternalParamIds::MakeInternalId(
                                          static_cast<std::uint32_t>(internal++))));
        else
            descriptors.AddDescriptor(descriptors.mVstParamDescriptors, std::move(descriptor), hostVisible++);
    }
    return descriptors;
}

// Stores what the controller is asked to set, as the controller would (source 2 stores
// and notifies).
class ParamsDouble : public ParamManagerDouble {
public:
    void BeginParamEdit(int source, std::uint32_t id) override
    {
        mEdits.push_back("begin " + std::to_string(source) + " " + std::to_string(id));
    }
    void EndParamEdit(int source, std::uint32_t id) override
    {
        mEdits.push_back("end " + std::to_string(source) + " " + std::to_string(id));
    }
    bool SetParamValue(int source, std::uint32_t id, const ParamValue& value) override
    {
        mSets.push_back({source, id, value});
        if (mStore)
            mStore(source, id, value);
        return true;
    }
    ParamInterface* GetReservedExtra(int kind, int slot) override { return FindReserved(mExtra, kind, slot); }
    const ParamInterface* GetReservedExtra(int kind, int slot) const override
    {
        return FindReserved(mExtra, kind, slot);
    }
    bool HasReservedInternal(int kind, int slot) const override
    {
        return FindReserved(mInternal, kind, slot) != nullptr;
    }
    const ParamInterface& GetReservedInternal(int kind, int slot) const override
    {
        return *FindReserved(mInternal, kind, slot);
    }
    ParamInterface& GetReservedInternal(int kind, int slot) override { return *FindReserved(mInternal, kind, slot); }

    struct Set {
        int mSource;
        std::uint32_t mId;
        ParamValue mValue;
    };

    std::function<void(int, std::uint32_t, const ParamValue&)> mStore;
    std::map<std::pair<int, int>, ParamInterface*> mExtra;
    std::map<std::pair<int, int>, ParamInterface*> mInternal;
    std::vector<Set> mSets;
    std::vector<std::string> mEdits;

private:
    static ParamInterface* FindReserved(const std::map<std::pair<int, int>, ParamInterface*>& table, int kind,
                                        int slot)
    {
        const auto found = table.find({kind, slot});
        return found == table.end() ? nullptr : found->second;
    }
};

class ControllerDouble : public IBaseController {
public:
    // Slot 0 of both banks holds the instrument; its parameters are created from the
    // descriptors filed under it.
    explicit ControllerDouble(std::int32_t instrument = kTestInstrument)
    {
        mKeys[kLiveBank] = {instrument, 0, 0};
        mKeys[kAlternateBank] = {instrument, 0, 0};
        for (int bank : {kLiveBank, kAlternateBank})
            CreateParams(bank, instrument);
        mParams.mStore = [this](int, std::uint32_t id, const ParamValue& value) {
            if (BaseParameter* param = FindLiveParam(id, kLiveBank)) {
                ParamValue copy = value;
                param->SetValue(std::move(copy), ChangeSource::kProgrammatic, NotifyMode::kAlways);
            }
        };
    }

    // A reserved parameter of the 67-entry table (entry 4 "PresetLoading", 5 "PresetMode",
    // 13 "MapControllerTab", 56 "UrlAudioStreamerPlay") or of the 22-entry table.
    InternalParam& AddReserved(bool extraTable, int entry, int slot, std::uint32_t id, std::size_t items = 0)
    {
        auto param = std::make_unique<InternalParam>(id, "Reserved " + std::to_string(entry), items > 0,
                                                     items > 0 ? &mItemTexts : nullptr, "", 0.0f, nullptr);
        if (items > 0)
            mItemTexts.assign(items, "item");
        InternalParam& ref = *param;
        mReserved.push_back(std::move(param));
        (extraTable ? mParams.mExtra : mParams.mInternal)[{entry, slot}] = &ref;
        mParams.mParams[id] = &ref;
        mBanks[kLiveBank][id] = &ref;
        return ref;
    }

    float ValueOf(std::uint32_t id, int bank = kLiveBank)
    {
        BaseParameter* param = FindLiveParam(id, bank);
        return param && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : -1.0f;
    }
    void Log(const std::string& call)
    {
        std::lock_guard lock(mLogMutex);
        mCalls.push_back(call);
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(mLogMutex);
        return mCalls;
    }

    // ---- IBaseController -----------------------------------------------------------------

    IParamManager& GetParamManager() override { return mParams; }
    float GetParamFloat(std::uint32_t id) override
    {
        const int bank = mBankOfThread ? mBankOfThread() : kLiveBank;
        BaseParameter* param = FindLiveParam(id, bank);
        return param && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : -1.0f;
    }
    std::int32_t GetSlotInstrumentKey(int slot, int bank) const override
    {
        return mKeys.at(static_cast<std::size_t>(bank)).at(static_cast<std::size_t>(slot));
    }
    BaseParameter* FindLiveParam(std::uint32_t id, int bank) override
    {
        const auto& params = mBanks.at(static_cast<std::size_t>(bank));
        const auto found = params.find(id);
        return found == params.end() ? nullptr : found->second;
    }
    void EnsureSlotParams(int slot, int bank, std::int32_t instrument) override
    {
        Log("ensure " + std::to_string(slot) + " " + std::to_string(bank) + " " + std::to_string(instrument));
    }
    bool HasUserChangedMacros() override { return mUserChangedMacros; }
    bool ConvertVersionedPreset(PresetConversionContext& context) override
    {
        mConversions.push_back(context.mPrefix + "|" + std::to_string(context.mInstrumentKey));
        return false;
    }
    void WriteEngineParamValue(std::uint32_t id, float value) override
    {
        Log("engine " + std::to_string(id) + " " + std::to_string(value));
    }

    JuceVelbrinLib::IPresetManager* GetPresetManager() override { return mManager; }
    IUndoSystem* GetUndoSystem() override { return &mUndo; }
    IUndoSystemGetter* GetUndoSystemGetter() override { return nullptr; }
    // The controller's preset undo record, as the base controller keeps it.
    void BeginPresetUndo(int part) override
    {
        Log("begin undo " + std::to_string(part));
        if (mRecordOpen || mUndo.IsBusy() || !mManager)
            return;
        mSavedEnabled = mUndo.IsEnabled();
        mUndo.SetEnabled(false);
        mRecordPart = part;
        mRecordOldPreset = mManager->GetCurrentPreset();
        mRecordOldModified = mManager->IsModified();
        mRecordOpen = true;
    }
    void EndPresetUndo() override
    {
        Log("end undo");
        if (!mRecordOpen || mUndo.IsBusy() || !mManager)
            return;
        mUndo.SetEnabled(mSavedEnabled);
        mUndo.AddChange(std::make_unique<PresetUndoableChange>(mManager, mRecordOldModified, mRecordOldPreset,
                                                               mManager->GetCurrentPreset(), mRecordPart, "", false));
        mRecordPart = 0;
        mRecordOpen = false;
    }
    void CancelPresetUndo() override
    {
        Log("cancel undo");
        if (mRecordOpen)
            mUndo.SetEnabled(mSavedEnabled);
        mRecordPart = 0;
        mRecordOpen = false;
    }
    bool IsPresetUndoOpen() const override { return mRecordOpen; }

    void SetPresetLoadingFlag(bool loading) override { mPresetLoading = loading; }
    bool IsPresetLoadingFlag() const override { return mPresetLoading; }
    bool IsSlotSwitchInProgress() const override { return mSlotSwitch; }

    bool IsProcessingRunning() override { return mProcessing; }
    void ApplyPendingProcessorChanges() override { Log("apply pending"); }
    void SuspendSlotProcessing(int slot) override { Log("suspend " + std::to_string(slot)); }
    void ClearSlotProcessingRequest(int slot, bool keepReady) override
    {
        Log("clear request " + std::to_string(slot) + (keepReady ? " keep ready" : ""));
    }
    void ResumeSlotProcessing() override { Log("resume"); }
    void SwitchSlotInstruments(const std::array<std::int32_t, 3>& ids, int bank) override
    {
        Log("switch " + std::to_string(ids[0]) + " " + std::to_string(ids[1]) + " " + std::to_string(ids[2]) +
            " bank " + std::to_string(bank));
    }
    bool RequestSlotInstrumentSwitch(int slot, std::int32_t instrument, int) override
    {
        Log("request switch " + std::to_string(slot) + " " + std::to_string(instrument));
        mSwitchPolls = 0;
        return true;
    }
    bool IsSlotInstrumentSwitchPending(int) override { return ++mSwitchPolls < 3; }
    void PrepareSlotInstrument(int slot, std::int32_t instrument) override
    {
        Log("prepare " + std::to_string(slot) + " " + std::to_string(instrument));
        if (mOnPrepare)
            mOnPrepare();
    }
    void ReconcileBanks(int slot) override { Log("reconcile " + std::to_string(slot)); }
    void ForgetMappingCache() override { Log("forget mappings"); }
    bool LockMixerSlots(int slot) override
    {
        Log("lock " + std::to_string(slot));
        return true;
    }
    void CommitLoadedSlot(int slot, bool fromAlternate) override
    {
        Log("commit " + std::to_string(slot) + (fromAlternate ? " alternate" : " live"));
        if (fromAlternate) // the alternate bank's values become the live ones
            for (const auto& [id, param] : mBanks[kAlternateBank])
                if (BaseParameter* live = FindLiveParam(id, kLiveBank)) {
                    ParamValue copy = param->GetValue();
                    live->SetValue(std::move(copy), ChangeSource::kSilent, NotifyMode::kNever);
                }
    }
    bool ReapplyParameterActions(int slot) override
    {
        Log("actions " + std::to_string(slot));
        return mActionsChange;
    }
    void ReloadSlotSamples(int slot) override { Log("samples " + std::to_string(slot)); }
    bool ApplyPresetToProcessors(int slot) override
    {
        Log("processors " + std::to_string(slot));
        return mProcessorsAccept;
    }
    void UnlockMixerSlots(int slot) override { Log("unlock " + std::to_string(slot)); }
    void RefreshSlotParameters(int slot, int mode) override
    {
        Log("refresh " + std::to_string(slot) + " " + std::to_string(mode));
        if (mode == 4 && mManager)
            mManager->SetPresetLoading(false, slot);
    }
    void RestartComponentParamValuesChanged() override { Log("restart component"); }

    JuceVelbrinLib::DeclarativeUI::UIBuilder* GetUIBuilder() override { return nullptr; }
    JuceVelbrinLib::DeclarativeUI::UIBuilder* CreateUIBuilder(int, JuceVelbrinLib::SmartComponent*) override
    {
        return nullptr;
    }
    void RebuildSlotEditor(int slot) override { Log("rebuild editor " + std::to_string(slot)); }
    void SetMappingEditedSlot(int slot, int previous) override
    {
        Log("mapping slot " + std::to_string(slot) + " from " + std::to_string(previous));
    }
    bool LoadMappingPage(int, std::optional<std::size_t>) override { return true; }
    void LoadSlotMappings(int slot, std::optional<std::size_t>) override { Log("mappings " + std::to_string(slot)); }
    OutputHWManager* GetHardwareOutputManager() override { return nullptr; }
    void ShowControlOnKeyboard(int control) override { Log("show control " + std::to_string(control)); }
    void ShowPlaylistEntryOnKeyboard(const JuceVelbrinLib::PlaylistEntry&) override { Log("show playlist entry"); }
    bool OpenProductWebPage(const std::string&, const std::string&, bool) override { return true; }
    void ExportNksFiles(const std::string&, const std::string&, bool) override {}
    bool SetStateFromPresetData(const PresetData&, bool flag, bool) override { return flag; }
    PresetData GetCurrentPresetData() override { return mManager ? mManager->GetCurrentPreset() : PresetData(); }
    bool GetSlotConstant(const std::string& key, std::string& out, int) override
    {
        const auto found = mTexts.find(key);
        if (found == mTexts.end())
            return false;
        out = found->second;
        return true;
    }
    bool GetSlotNumber(const std::string& key, float& out, int) override
    {
        const auto found = mNumbers.find(key);
        if (found == mNumbers.end())
            return false;
        out = found->second;
        return true;
    }
    void SetSlotSetting(const std::string& key, const std::string& text, int, bool save) override
    {
        mTexts[key] = text;
        if (save)
            Log("save preferences");
    }
    void SetSlotSetting(const std::string& key, float value, int, bool save) override
    {
        mNumbers[key] = value;
        if (save)
            Log("save preferences");
    }
    bool IsMidiAssignActive() override { return false; }
    ISysExBankConverter* GetSysExBankConverter() override { return nullptr; }
    void CollectSampleFiles(const PresetData&, std::vector<JuceVelbrinLib::FileToExport>&, int) override {}
    void RestoreSampleFiles(PresetData&, std::vector<JuceVelbrinLib::FileToImport>&, int) override {}
    void SetPreviewFile(const std::string& path) override { Log("preview " + path); }
    bool ControllerHookA() override { return true; }
    bool ControllerHookB() override { return true; }
    bool ControllerHookC() override { return true; }
    bool ControllerQueryD() override { return false; }
    bool IsSlotBusy(int) override { return false; }

    ParamsDouble mParams;
    UndoSystem mUndo;
    JuceVelbrinLib::IPresetManager* mManager = nullptr;
    std::array<std::array<std::int32_t, 3>, 2> mKeys{};
    std::array<std::map<std::uint32_t, BaseParameter*>, 2> mBanks;
    std::function<int()> mBankOfThread;
    std::function<void()> mOnPrepare;
    bool mUserChangedMacros = false;
    bool mPresetLoading = false;
    bool mSlotSwitch = false;
    bool mProcessing = false;
    bool mActionsChange = false;
    bool mProcessorsAccept = true;
    int mSwitchPolls = 0;
    std::vector<std::string> mConversions;
    std::map<std::string, std::string> mTexts;
    std::map<std::string, float> mNumbers;

    bool mRecordOpen = false;
    bool mSavedEnabled = true;
    int mRecordPart = 0;
    PresetData mRecordOldPreset;
    bool mRecordOldModified = false;

private:
    void CreateParams(int bank, std::int32_t instrument)
    {
        const InstrumentParamDesc* descriptors = TryFindInstrumentParamDesc(instrument);
        if (!descriptors)
            return;
        const auto& internal = descriptors->mInternalParamDescriptors;
        for (std::size_t index = 0; index < internal.size(); ++index) {
            const ParamDescriptor& descriptor = internal[index];
            const std::uint32_t id = InternalParamIds::MakeInternalId(static_cast<std::uint32_t>(index));
            auto param = std::make_unique<InternalParam>(id, descriptor.mName, descriptor.mIsDiscrete,
                                                         descriptor.mItemList ? &descriptor.mItemList->mTexts : nullptr,
                                                         descriptor.mUnit, descriptor.GetDefaultFloat(),
                                                         bank == kLiveBank ? &mParams.mNotifier : nullptr);
            param->InitValue(descriptor.mDefaultValue);
            Register(bank, id, descriptor, std::move(param));
        }
        const auto& hostVisible = descriptors->mVstParamDescriptors;
        for (std::size_t index = 0; index < hostVisible.size(); ++index) {
            const ParamDescriptor& descriptor = hostVisible[index];
            const auto id = static_cast<std::uint32_t>(index);
            Steinberg::IPtr<VstParam> param = Steinberg::owned(new VstParam(
                id, descriptor.mIsDiscrete, descriptor.mName, descriptor.mUnit, descriptor.GetDefaultFloat(),
                VstFlag::kCanAutomate, descriptor.mItemList ? &descriptor.mItemList->mTexts : nullptr, 0,
                descriptor.mMapping, bank == kLiveBank ? &mParams.mNotifier : nullptr));
            mHostParams.push_back(param);
            mBanks[static_cast<std::size_t>(bank)][id] = param.get();
            if (bank == kLiveBank) {
                mParams.mParams[id] = param.get();
                mParams.mDescriptors[id] = descriptor;
            }
        }
    }
    void Register(int bank, std::uint32_t id, const ParamDescriptor& descriptor, std::unique_ptr<BaseParameter> param)
    {
        mBanks[static_cast<std::size_t>(bank)][id] = param.get();
        if (bank == kLiveBank) {
            mParams.mParams[id] = param.get();
            mParams.mDescriptors[id] = descriptor;
        }
        mOwned.push_back(std::move(param));
    }

    std::vector<std::unique_ptr<BaseParameter>> mOwned;
    std::vector<std::unique_ptr<InternalParam>> mReserved;
    std::vector<Steinberg::IPtr<VstParam>> mHostParams;
    std::vector<std::string> mItemTexts;
    std::mutex mLogMutex;
    std::vector<std::string> mCalls;
};

} // namespace Velbrin::Testing

#pragma once
// The plug-in's preset manager: the preset manager base bound to the base controller.
// It loads presets in two steps (values written by the loader, the load finished on the
// message thread), keeps the session record, reads the hidden modes' marker files,
// refuses single/multi conversions during a load and forwards the UI library's requests
// to the controller.
#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Params/UndoTypes.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace Velbrin::WrapperLib {

class AsyncPresetLoader;
class IBaseController;

// What step 2 of a load runs on.
struct DeferredPresetLoad {
    JuceVelbrinLib::PresetData mPreset;
    JuceVelbrinLib::PresetLoadRequest mRequest;
    int mRequestedBackground = 0;
    // The preset undo record that the request opened: closed by step 2, cancelled when
    // step 2 is dropped.
    bool mOwnsUndoRecord = false;
};

class PresetManager : public JuceVelbrinLib::IPresetManager {
public:
    // The longest a thread waits for the load mutex before it gives a load up.
    static constexpr int kLoadLockLimitMs = 10000;
    // The longest step 2 waits for a processing slot to take its new instrument.
    static constexpr int kSlotSwitchLimitMs = 500;

    explicit PresetManager(IBaseController* controller);
    ~PresetManager() override;

    IBaseController* GetController() const { return mController; }
    AsyncPresetLoader& GetAsyncLoader() const;

    // Session record.
    void CloseSession();
    const nlohmann::json& GetSessionData() const { return mSessionData; }
    std::int64_t GetSessionStartTicks() const { return mSessionStartTicks; }

    // The mapping manager writes processor values through here.
    void SetEngineParamValue(std::uint32_t id, float value);

    // Step 2 of a load; runs on the message thread.
    bool FinishPresetLoad(const DeferredPresetLoad& load);
    // Runs the step 2 that step 1 left pending, if any (on the message thread).
    void RunPendingFinish();
    bool IsLoadInProgress() const { return mLoadInProgress.load(); }
    bool IsDeferredLoadPending() const { return mDeferredLoadPending.load(); }
    void RefreshHardwareAfterLoad();

    // IPresetManager
    JuceVelbrinLib::DeclarativeUI::UIBuilder* GetUIBuilder() override;
    JuceVelbrinLib::DeclarativeUI::UIBuilder* CreateUIBuilder(int slot, JuceVelbrinLib::SmartComponent* root) override;
    void MergeSessionData(const nlohmann::json& patch) override;
    void AddSessionEvent(const std::string& category, const std::string& event, int rev) override;
    void AddSessionEventWithContent(const std::string& category, const std::string& event, nlohmann::json&& content,
                                    int rev) override;
    bool OpenProductWebPage(const std::string& page, const std::string& anchor, bool external) override;
    bool IsSoundDesignModeOn() override { return mSoundDesignModeOn; }
    void SetSoundDesignModeOn(bool on) override;
    bool IsSoundDesignModeAvailable() override { return mSoundDesignModeAvailable; }
    bool IsValidatorMode() override { return mValidatorMode; }
    void SetBrowsingParamValue(float value) override;
    void SelectBrowsingParamItem(float index) override;
    void ShowControlOnKeyboard(int control) override;
    void SetMapControllerTab(float value) override;
    float GetMapControllerTab() override;
    bool IsAlternateLoadMode() override { return false; }
    bool IsPresetLoading() override;
    bool IsPresetLoadingOrAlternate() override { return IsPresetLoading(); }
    void SetPresetLoading(bool loading, int slot) override;
    void UpdateSlotModeParam(int slot) override;
    bool IsSlotSwitchInProgress() override;
    void ReplaceSlotWithPreset(const JuceVelbrinLib::PresetData& preset, int slot) override;
    void SelectSlot(std::uint32_t paramId, int slot, int part) override;
    bool LoadPresetData(JuceVelbrinLib::PresetData& preset, const JuceVelbrinLib::PresetLoadRequest& request) override;
    bool SavePreset(const JuceVelbrinLib::PresetData& preset, int slot, bool reload) override;
    bool ConvertToMulti() override;
    bool TurnMultiToSingle(int removedSlot) override;
    void SetEditedSlot(int slot) override;
    bool LoadMappingPage(int slot, std::optional<std::size_t> page) override;
    bool LoadSlotMappings(int slot, std::optional<std::size_t> page) override;
    bool ApplyPresetState(const JuceVelbrinLib::PresetData& state, bool x, bool y) override;
    JuceVelbrinLib::PresetData GetCurrentPresetData() override;
    bool ControllerHookA() override;
    bool ControllerHookB() override;
    bool ControllerHookC() override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstPart) override;
    void ImportSysExPresets(const std::string& file, std::vector<JuceVelbrinLib::PresetData>& presets,
                            const std::string& bankName) override;
    bool CanImportSysEx(const std::string& file, const std::string& bankName, bool flag) override;
    bool GetSlotSettingText(const std::string& key, std::string& out, int slot) override;
    bool GetSlotSettingNumber(const std::string& key, float& out, int slot) override;
    void SetSlotSettingText(const std::string& key, std::string&& text, bool save, int slot) override;
    void SetSlotSettingText(const std::string& key, const std::string& text, bool save, int slot) override;
    void SetSlotSettingNumber(const std::string& key, float value, bool save, int slot) override;
    bool IsMidiAssignActive() override;
    bool ControllerQueryD() override;
    void ExportNksFiles(const std::string& folder, const std::string& name, bool flag) override;
    OutputHWManager* GetHardwareOutputManager() override;
    std::string GetParamNameFromDisplayName(const std::string& displayName) override;
    void CollectSampleFiles(const JuceVelbrinLib::PresetData& preset, std::vector<JuceVelbrinLib::FileToExport>& files,
                            int flag) override;
    void RestoreSampleFiles(JuceVelbrinLib::PresetData& preset, std::vector<JuceVelbrinLib::FileToImport>& files,
                            int flag) override;
    void SetPreviewFile(const std::string& path) override;
    void StopUrlAudioStreamer() override;
    IUndoSystem* GetUndoSystem() override;
    IUndoSystemGetter* GetUndoSystemGetter() override;
    void BeginPresetUndoRecord(int part) override;
    void EndPresetUndoRecord() override;
    void CancelPresetUndoRecord() override;
    bool IsPresetUndoRecordOpen() override;

    // Added by the plug-in.
    virtual void RemoveSlotFromCurrentPreset(int slot);
    virtual bool IsSlotBusy(int slot);

private:
    // The id of a built-in parameter of the 67-entry table (-1 when absent).
    std::uint32_t FindBuiltinExtraParam(int entry, int slot) const;
    // The id of a built-in parameter of the 22-entry table (-1 when absent).
    std::uint32_t FindBuiltinInternalParam(int entry, int slot) const;
    void SetBuiltinValue(std::uint32_t id, float value);
    bool IsLoadPrepared() const;
    // Step 1's end for a load that will not reach step 2: the record it opened goes.
    void ReleaseUndoRecord(bool owned);
    // Step 6 of step 2: the processing side takes the preset's instruments.
    bool HandOverProcessing(const DeferredPresetLoad& load, int slot);
    void SchedulePendingFinish();

    IBaseController* mController;
    std::int64_t mSessionStartTicks = 0;
    bool mSoundDesignModeAvailable = false;
    bool mSoundDesignModeOn = false;
    bool mValidatorMode = false;
    std::timed_mutex mLoadMutex;
    std::atomic<bool> mLoadInProgress{false};
    std::atomic<bool> mDeferredLoadPending{false};
    nlohmann::json mSessionData;

    // The step 2 that step 1 left for the message thread.
    std::mutex mPendingMutex;
    std::optional<DeferredPresetLoad> mPendingFinish;
    // Lets a posted step 2 find out that the manager is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Velbrin::WrapperLib

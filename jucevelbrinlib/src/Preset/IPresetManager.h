#pragma once
// The base of every preset manager: the preset being edited with its modified flag, the
// preset browser's controller, the preset loader and the parameter wrapper, the
// listeners and the preset messages that reach them on the message thread, and the long
// virtual interface through which widgets, the browser and the controller reach presets.
// Slots and multi presets, saving and the database are implemented beside it.
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetLoadRequest.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velbrin::WrapperLib {
class OutputHWManager;
} // namespace Velbrin::WrapperLib

namespace Velbrin::JuceVelbrinLib {

class IUndoSystem;
class IUndoSystemGetter;

namespace DeclarativeUI {
class UIBuilder;
} // namespace DeclarativeUI
class SmartComponent;
class IPresetBrowserController;
class IPresetManagerMessageListener;
class IPresetParamWrapper;
class PresetLoader;
struct ExportResult;
struct FileToExport;
struct FileToImport;

// Instrument ids whose presets can hold child presets.
bool IsMultiCapableInstrument(std::int32_t instrumentId);

class IPresetManager {
public:
    // Told of changes of the manager, its current preset and its selection; always on
    // the message thread for posted messages.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnPresetManagerChanged() = 0;
        virtual void OnCurrentPresetChanged() = 0;
        virtual void OnPresetLoadingFinished() {}
        virtual void OnSelectedPresetChanged(const PresetDataId& /*id*/, int /*slot*/, int /*part*/) {}
    };

    // The edit state: the preset being edited and whether it differs from its file.
    struct SPresetState {
        PresetData mCurrentPreset;
        bool mModified = false;
    };

    // Preset messages.
    static constexpr int kMessageSelectionChanged = 0;
    static constexpr int kMessageCurrentPresetChanged = 1;
    static constexpr int kMessageManagerChanged = 2;

    // The verdict of the checks before a save: the texts of the popup when refused.
    struct SaveCheckResult {
        bool mOk = false;
        std::string mTitle;
        std::string mMessage;
    };

    // The hidden modes switched on by marker files.
    struct ModeMarkers {
        bool mSoundDesignAvailable = false;
        bool mSoundDesignOn = false;
        bool mValidatorMode = false;
    };

    // Takes the loader (may be null for a manager that loads nothing).
    explicit IPresetManager(std::unique_ptr<PresetLoader> loader);
    // Stops the loader's worker before anything it uses goes; listeners are not told.
    virtual ~IPresetManager();

    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // ---- Browser controller, listeners and messages ----------------------------------

    // Throws std::runtime_error "The preset Browser Controller hasn't been created yet".
    IPresetBrowserController& GetPresetBrowserController();
    IPresetBrowserController* FindPresetBrowserController() const { return mPresetBrowserController.get(); }
    // Takes the controller (replacing another one) and initialises it.
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> controller);

    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    std::size_t GetNbListeners() const { return mListeners.size(); }
    // Call every listener now, on the calling thread.
    void NotifyPresetManagerChanged();
    void NotifyCurrentPresetChanged();
    void NotifyPresetLoadingFinished();
    // On the message thread the listeners are called before this returns; from any
    // other thread the message is posted to the message thread.
    void PostPresetMessage(int code);
    // Delivers a preset message to the listeners (the message thread's side of posting).
    void DeliverPresetMessage(int code);

    // Throws CException "You need to define a mPresetParamWrapper to use this function ".
    IPresetParamWrapper& RequirePresetParamWrapper();
    IPresetParamWrapper* GetPresetParamWrapper() const { return mPresetParamWrapper.get(); }
    // Installs the wrapper (deleting the previous one).
    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper);
    PresetLoader* GetPresetLoader() const { return mAsyncPresetLoader.get(); }

    // "*" while the edited preset is modified.
    std::string GetModifiedMarker() const { return mState.mModified ? "*" : ""; }
    bool CanSaveCurrentPreset();

    // ---- Edit state --------------------------------------------------------------------

    SPresetState& GetState() { return mState; }
    const SPresetState& GetState() const { return mState; }
    PresetData& GetCurrentPreset() { return mState.mCurrentPreset; }
    const PresetData& GetCurrentPreset() const { return mState.mCurrentPreset; }
    bool IsModified() const { return mState.mModified; }
    void SetModified(bool modified) { mState.mModified = modified; }
    // Sets the modified flag; with listeners, the selection becomes (slot, part) of the
    // current preset's identity and message 0 is posted.
    void MarkModified(int slot = 0, int part = -1);
    const PresetDataId& GetSelectedPresetId() const { return mSelectedPresetId; }
    int GetSelectedSlot() const { return mSelectedSlot; }
    int GetSelectedPart() const { return mSelectedPart; }
    int GetEditedSlot() const { return mEditedSlot; }
    int GetLastLoadedSlot() const { return mLastLoadedSlot; }
    const std::string& GetPresetsRootFolder() const { return mPresetsRootFolder; }
    void SetPresetsRootFolder(std::string folder) { mPresetsRootFolder = std::move(folder); }
    const std::string& GetResourcesFolder() const { return mResourcesFolder; }
    const std::string& GetBankImageKey() const { return mBankImageKey; }
    bool GetSkipListRefresh() const { return mSkipListRefresh; }
    void SetSkipListRefresh(bool skip) { mSkipListRefresh = skip; }

    // ---- Virtual interface --------------------------------------------------------------

    virtual DeclarativeUI::UIBuilder* GetUIBuilder() { return nullptr; }
    // A new builder for a slot's editor; the caller owns it (and deletes it where the
    // builder's type is complete). None in the base.
    virtual DeclarativeUI::UIBuilder* CreateUIBuilder(int /*slot*/, SmartComponent* /*root*/) { return nullptr; }
    virtual bool CanOverwritePreset(const PresetDataId& id);
    virtual void MergeSessionData(const nlohmann::json& /*patch*/) {}
    virtual void AddSessionEvent(const std::string& /*category*/, const std::string& /*event*/, int /*rev*/) {}
    virtual void AddSessionEventWithContent(const std::string& /*category*/, const std::string& /*event*/,
                                            nlohmann::json&& /*content*/, int /*rev*/)
    {
    }
    virtual bool OpenProductWebPage(const std::string& /*page*/, const std::string& /*anchor*/, bool /*external*/)
    {
        return false;
    }
    virtual bool IsSoundDesignModeOn() { return false; }
    virtual void SetSoundDesignModeOn(bool /*on*/) {}
    virtual bool IsSoundDesignModeAvailable() { return false; }
    virtual bool IsValidatorMode() { return false; }
    virtual void SetBrowsingParamValue(float /*value*/) {}
    virtual void SelectBrowsingParamItem(float /*index*/) {}
    virtual void ShowControlOnKeyboard(int /*control*/) {}
    virtual void SetMapControllerTab(float /*value*/) {}
    virtual float GetMapControllerTab() { return 0.0f; }
    virtual bool IsAlternateLoadMode() { return false; }
    virtual bool IsPresetLoading() { return false; }
    virtual bool IsPresetLoadingOrAlternate() { return false; }
    virtual void SetPresetLoading(bool /*loading*/, int /*slot*/) {}
    virtual bool GetStoredFlag() { return mStoredFlag; }
    virtual void SetStoredFlag(bool flag) { mStoredFlag = flag; }
    virtual void UpdateSlotModeParam(int /*slot*/) {}
    virtual bool IsSlotSwitchInProgress() { return false; }
    // Hands the request to the loader.
    virtual void RequestPresetLoad(const PresetLoadRequest& request);
    virtual void ReplaceSlotWithPreset(const PresetData& preset, int slot);
    virtual void SetCurrentPresetFavorite(bool favorite) { mState.mCurrentPreset.mId.mIsFavorite = favorite; }
    virtual void ClearCurrentPresetComment() { mState.mCurrentPreset.mId.mComment.clear(); }
    virtual void SelectSlot(std::uint32_t paramId, int slot, int part);
    virtual bool LoadPresetData(PresetData& preset, const PresetLoadRequest& request);
    virtual bool SavePreset(const PresetData& preset, int slot, bool reload);
    virtual bool ConvertToMulti();
    virtual bool TurnMultiToSingle(int removedSlot);
    virtual void SetEditedSlot(int slot) { mEditedSlot = slot; }
    virtual bool LoadMappingPage(int /*slot*/, std::optional<std::size_t> /*page*/) { return true; }
    virtual bool LoadSlotMappings(int /*slot*/, std::optional<std::size_t> /*page*/) { return true; }
    virtual bool ApplyPresetState(const PresetData& /*state*/, bool /*x*/, bool /*y*/) { return true; }
    virtual PresetData GetCurrentPresetData() { return {}; }
    virtual bool ControllerHookA() { return true; }
    virtual bool ControllerHookB() { return true; }
    virtual bool ControllerHookC() { return true; }
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstPart);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    virtual PresetData BuildCurrentPresetData() { return BuildPresetDataForSlot(0); }
    virtual PresetData BuildPresetDataForSlot(int slot);
    // Temporary preset files: the path written goes to `path`.
    virtual bool SaveSlotToTemporaryFile(std::string& path, int slot);
    virtual bool SaveCurrentToTemporaryFile(std::string& path);
    virtual bool SavePresetToTemporaryFile(std::string& path, const PresetData& preset);
    virtual bool ConvertFileToTemporaryFile(std::string& path, int slot, const std::string& sourceFile, int part);
    virtual void ImportSysExPresets(const std::string& /*file*/, std::vector<PresetData>& /*presets*/,
                                    const std::string& /*bankName*/)
    {
    }
    virtual bool CanImportSysEx(const std::string& /*file*/, const std::string& /*bankName*/, bool /*flag*/)
    {
        return false;
    }
    virtual bool GetSlotSettingText(const std::string& /*key*/, std::string& /*out*/, int /*slot*/) { return false; }
    virtual bool GetSlotSettingNumber(const std::string& /*key*/, float& /*out*/, int /*slot*/) { return false; }
    virtual void SetSlotSettingText(const std::string& /*key*/, std::string&& /*text*/, bool /*save*/, int /*slot*/) {}
    virtual void SetSlotSettingText(const std::string& /*key*/, const std::string& /*text*/, bool /*save*/,
                                    int /*slot*/)
    {
    }
    virtual void SetSlotSettingNumber(const std::string& /*key*/, float /*value*/, bool /*save*/, int /*slot*/) {}
    virtual bool IsMidiAssignActive() { return false; }
    virtual bool ControllerQueryD() { return false; }
    virtual void ExportNksFiles(const std::string& /*folder*/, const std::string& /*name*/, bool /*flag*/) {}
    virtual WrapperLib::OutputHWManager* GetHardwareOutputManager() { return nullptr; }
    virtual std::string GetParamNameFromDisplayName(const std::string& displayName) { return displayName; }
    virtual void CollectSampleFiles(const PresetData& /*preset*/, std::vector<FileToExport>& /*files*/, int /*flag*/)
    {
    }
    virtual void RestoreSampleFiles(PresetData& /*preset*/, std::vector<FileToImport>& /*files*/, int /*flag*/) {}
    virtual std::string GetParamDisplayName(std::uint32_t paramId);
    virtual std::string GetParamName(std::uint32_t paramId);
    virtual std::vector<std::uint32_t> GetParamIndices(int slot);
    virtual std::vector<std::uint32_t> GetFilteredParamIndices(int slot);
    virtual void SetPreviewFile(const std::string& /*path*/) {}
    virtual void StopUrlAudioStreamer() {}
    virtual IUndoSystem* GetUndoSystem() { return nullptr; }
    virtual IUndoSystemGetter* GetUndoSystemGetter() { return nullptr; }
    virtual void BeginPresetUndoRecord(int /*part*/) {}
    virtual void EndPresetUndoRecord() {}
    virtual void CancelPresetUndoRecord() {}
    // Whether a preset undo record is open (lets a loader cancel only the record it opened).
    virtual bool IsPresetUndoRecordOpen() { return false; }
    // Whether a load from the history is running (set by the undoable preset change).
    virtual void SetLoadingFromHistory(bool loading) { mLoadingFromHistory = loading; }
    bool IsLoadingFromHistory() const { return mLoadingFromHistory; }

    // ---- Slots and multi presets ---------------------------------------------------------

    void SetCurrentPresetId(const PresetDataId& id, int instrumentId);
    void RenameSlotPreset(const PresetDataId& source, int slot, int part);
    // The part list of the edited slot, or the slot list; modifiable in place.
    std::vector<PresetDataId>& GetEditedLevelIds();
    // The identity of the edited slot, or of the current preset.
    PresetDataId& GetEditedPresetId();
    bool CopyPart(int sourcePart, int targetPart);
    bool LoadPresetIntoPart(const PresetDataId& id, int sourcePart, int targetPart);

    // ---- Saving, the database and temporary files --------------------------------------

    SaveCheckResult CheckPresetBeforeSave(const PresetDataId& id);
    bool SavePresetFileAndUpdatePresetList(const PresetData& preset, int slot, bool skipVersionStamp, bool reload);
    void AddPresetsToDataBase(std::vector<PresetData>& presets, bool skipVersionStamp);
    // Writes the presets into a bank; the current preset goes with its live values and
    // every preset takes its sample files along.
    ExportResult ExportPresets(const std::string& path, std::vector<PresetData>& presets);
    // The folder of lookups and temporary files: the database's folder, else the presets folder.
    std::string GetPresetFolder() const;
    std::string GetTemporaryFolder() const;
    bool ClearTemporaryFolder();
    bool IsPresetOnDisk(const PresetDataId& id) const;
    ModeMarkers ReadModeMarkerFiles() const;
    // The folder of the marker files: "Velbrin" below the shared program-data folder.
    std::string GetModeMarkerFolder() const;
    static std::string GetNameBase(const std::string& name);
    std::string MakeUniqueBankName(int instrumentId, const std::string& bankName);
    static bool IsVersionOlder(const std::string& reference, const std::string& candidate);

    // ---- The names the preset widgets use ----------------------------------------------

    std::string GetModifiedMark() const { return GetModifiedMarker(); }
    std::vector<PresetDataId>& GetEditedChildren() { return GetEditedLevelIds(); }
    void SetChildName(const PresetDataId& source, int slot, int child) { RenameSlotPreset(source, slot, child); }
    bool LoadPresetIntoChild(const PresetDataId& id, int part, int child) { return LoadPresetIntoPart(id, part, child); }
    bool CopyChild(int from, int to) { return CopyPart(from, to); }
    virtual bool IsInPreviewMode() { return false; }

protected:
    // The undo system when it has no transaction open (the caller then opens one).
    IUndoSystem* GetUndoSystemWithoutTransaction();
    bool IsEditedPresetMultiCapable() const;

    std::string mBankImageKey = "__Bank_Image";
    std::set<IListener*> mListeners;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::string mPresetsRootFolder = "./";
    std::unique_ptr<IPresetBrowserController> mPresetBrowserController;
    std::unique_ptr<PresetLoader> mAsyncPresetLoader;
    SPresetState mState;
    int mLastLoadedSlot = 0;
    int mEditedSlot = 0;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
    bool mSkipListRefresh = false;
    PresetDataId mSelectedPresetId;
    int mSelectedSlot = 0;
    int mSelectedPart = -1;
    bool mStoredFlag = false;
    bool mLoadingFromHistory = false;
    std::string mResourcesFolder;
};

} // namespace Velbrin::JuceVelbrinLib

#pragma once
// Doubles around the preset manager base: a parameter wrapper over an in-memory table of
// parameters, a preset browser controller that answers from sets and records its calls,
// a listener that records what it hears (and on which thread), an undo system that
// records its transactions, and a manager with the hidden modes under test control.
// Fixtures start the JUCE message loop on the test's thread.
#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"
#include "jucevelbrinlib/src/UserPresets/IPlaylistController.h"

#include "jucevelbrinlib/src/Utils/IUndoSystem.h"

#include "basictools/CException.h"

#include "PresetTestSupport.h"

#include <juce_events/juce_events.h>

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Velbrin::JuceVelbrinLib::Test {

// Parameters of the double: id = slot x 1,000,000 + index; the name and the part of
// each are given by the test.
class WrapperDouble : public IPresetParamWrapper {
public:
    struct Param {
        std::string mName;
        int mPart = 0;
        float mValue = 0.0f;
    };

    using IPresetParamWrapper::IPresetParamWrapper;

    static std::uint32_t Id(int slot, int index) { return static_cast<std::uint32_t>(slot * 1000000 + index); }
    static int SlotOf(std::uint32_t id) { return static_cast<int>(id / 1000000); }

    void Add(int slot, int index, const std::string& name, int part = 0, float value = 0.0f)
    {
        mParams[Id(slot, index)] = Param{name, part, value};
    }
    float& Value(int slot, int index) { return mParams.at(Id(slot, index)).mValue; }

    void UsePresetLoadFilter() override { mFilters.push_back("load"); }
    void UsePresetSaveFilter() override { mFilters.push_back("save"); }
    void UsePresetEditFilter() override { mFilters.push_back("edit"); }
    void UseMidiAssignableFilter() override { mFilters.push_back("midi"); }

    void ApplyParamValue(PresetData&, std::uint32_t id, int) override { mCalls.push_back("apply " + Key(id)); }
    bool ApplySlotData(PresetData&, int slot, int) override
    {
        mCalls.push_back("slot " + std::to_string(slot));
        return false;
    }
    void FinishParamValue(PresetData& data, std::uint32_t id, int) override
    {
        mCalls.push_back("finish " + Key(id));
        const auto found = data.mParameters.find(Key(id));
        mParams.at(id).mValue = found == data.mParameters.end() ? -1.0f : found->second;
    }
    void StoreParamValue(PresetData& data, std::uint32_t id, int) override
    {
        data.mParameters[Key(id)] = mParams.at(id).mValue;
    }
    std::string GetParamDisplayName(std::uint32_t id) override { return "Display " + mParams.at(id).mName; }
    std::string GetParamName(std::uint32_t id) override { return mParams.at(id).mName; }
    int GetParamPart(std::uint32_t id) override { return mParams.at(id).mPart; }
    std::vector<std::uint32_t> GetParamIndices(int slot, int) override
    {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, param] : mParams) {
            if (slot == 0 || SlotOf(id) == slot)
                ids.push_back(id);
        }
        return ids;
    }

    // The preset key of a parameter: slot-qualified above slot 0.
    std::string Key(std::uint32_t id) const
    {
        const int slot = SlotOf(id);
        const std::string& name = mParams.at(id).mName;
        return slot == 0 ? name : "_Slot" + std::to_string(slot) + "_" + name;
    }

    std::map<std::uint32_t, Param> mParams;
    std::vector<std::string> mFilters;
    std::vector<std::string> mCalls;
};

class PlaylistDouble : public IPlaylistController {
public:
    PlaylistPresetRecord GetCurrentPreset() override { return mCurrent; }
    PlaylistPresetRecord mCurrent;
};

class BrowserDouble : public IPresetBrowserController {
public:
    void Initialise(bool first, bool second) override { mCalls.push_back(Flags("init", first, second)); }
    bool LoadPresetFromPath(int, int, const std::string& path, int mode, bool) override
    {
        mLoadedPaths.push_back(path);
        mLoadedFileExisted.push_back(std::filesystem::exists(path));
        mCalls.push_back("load mode " + std::to_string(mode));
        return mAcceptLoads;
    }
    void UpdatePresetList(bool first, bool reload) override { mCalls.push_back(Flags("list", first, reload)); }
    void Refresh(bool refilter) override { mCalls.push_back(refilter ? "refresh refilter" : "refresh"); }
    void OnPresetLoaded(const PresetData& preset) override { mCalls.push_back("loaded " + preset.mId.mName); }
    void OnBackgroundLoadFinished(bool slotOnly) override
    {
        mCalls.push_back(slotOnly ? "background finished slot" : "background finished");
    }
    void PrepareSave(PresetData& data) override
    {
        mCalls.push_back("prepare save " + data.mId.mName);
        if (!mSaveHookText.empty())
            data.mStringParameters["FromHook"] = mSaveHookText;
    }
    void ShowCurrentPresetOnKeyboard(bool flag) override { mCalls.push_back(flag ? "keyboard" : "keyboard off"); }
    bool IsPlaylistMode() const override { return mPlaylistMode; }
    bool GetCurrentPlaylistEntry(PlaylistEntry& entry) override
    {
        entry = mPlaylistEntry;
        return !mPlaylistEntry.mText.empty();
    }
    IPresetLoadResultListener* GetLoadResultListener() override { return mResultListener; }
    void AddPreset(const PresetDataId& id, const std::string& path, int, bool inTransaction) override
    {
        mAdded.emplace_back(id.mName, path);
        mCalls.push_back(std::string("add ") + (inTransaction ? "in transaction" : "alone"));
    }
    bool BankExists(const std::string& bank) override { return mBanks.count(bank) != 0; }
    bool PresetExists(const PresetDataId& id, bool withFactoryCondition) override
    {
        return withFactoryCondition ? mPresetsFactoryCondition.count(id.mName) != 0 : mPresets.count(id.mName) != 0;
    }
    bool PresetNameExists(const std::string& name) override { return mPresetNames.count(name) != 0; }
    std::string GetPresetFilePath(const PresetDataId& id, bool) override
    {
        const auto found = mFilePaths.find(id.mName);
        return found == mFilePaths.end() ? std::string() : found->second;
    }
    std::string GetDatabaseFilePath() const override { return mDatabasePath; }
    IPlaylistController* GetPlaylistController() override { return &mPlaylist; }

    static std::string Flags(const std::string& what, bool a, bool b)
    {
        return what + " " + (a ? "1" : "0") + (b ? "1" : "0");
    }

    std::vector<std::string> mCalls;
    std::vector<std::string> mLoadedPaths;
    std::vector<bool> mLoadedFileExisted;
    std::vector<std::pair<std::string, std::string>> mAdded;
    bool mAcceptLoads = true;
    bool mPlaylistMode = false;
    PlaylistEntry mPlaylistEntry;
    IPresetLoadResultListener* mResultListener = nullptr;
    std::set<std::string> mBanks;
    std::set<std::string> mPresets;
    std::set<std::string> mPresetsFactoryCondition;
    std::set<std::string> mPresetNames;
    std::map<std::string, std::string> mFilePaths;
    std::string mDatabasePath;
    std::string mSaveHookText;
    PlaylistDouble mPlaylist;
};

class ListenerDouble : public IPresetManager::IListener {
public:
    struct Selection {
        PresetDataId mId;
        int mSlot = 0;
        int mPart = 0;
    };

    void OnPresetManagerChanged() override { Record("manager"); }
    void OnCurrentPresetChanged() override { Record("current"); }
    void OnPresetLoadingFinished() override { Record("loading finished"); }
    void OnSelectedPresetChanged(const PresetDataId& id, int slot, int part) override
    {
        Record("selection");
        mSelections.push_back({id, slot, part});
    }

    void Record(const std::string& event)
    {
        mEvents.push_back(event);
        mThreads.push_back(std::this_thread::get_id());
    }

    std::vector<std::string> mEvents;
    std::vector<std::thread::id> mThreads;
    std::vector<Selection> mSelections;
};

// Records the transaction brackets it is given; records no change.
class UndoDouble : public JuceVelbrinLib::IUndoSystem {
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string& name) override
    {
        mCalls.push_back("change " + name);
    }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetPosition() const override { return 0; }
    std::size_t GetNbTransactions() const override { return 0; }
    std::string GetTransactionName(int) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsBusy() const override { return false; }
    void Clear() override {}
    void GoToPosition(int) override {}
    void BeginTransaction(const std::string& name, bool reversedUndo) override
    {
        mOpen = true;
        mCalls.push_back("begin " + name + (reversedUndo ? " reversed" : ""));
    }
    void EndTransaction(bool mergeFollowing) override
    {
        mOpen = false;
        mCalls.push_back(mergeFollowing ? "end merging" : "end");
    }
    void SetNextTransactionName(const std::string&) override {}
    void ContinueTransaction() override {}
    void RefreshMergeWindow() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return false; }
    void SetReversedUndo(bool) override {}

    bool mOpen = false;
    std::vector<std::string> mCalls;
};

// The base manager with what the tests steer: the sound-design mode, an undo system,
// and a record of the loading brackets and undo records.
class ManagerDouble : public IPresetManager {
public:
    ManagerDouble() : IPresetManager(nullptr)
    {
        auto wrapper = std::make_unique<WrapperDouble>(this);
        mWrapper = wrapper.get();
        SetPresetParamWrapper(std::move(wrapper));
    }

    bool IsSoundDesignModeOn() override { return mSoundDesign; }
    void SetPresetLoading(bool loading, int slot) override
    {
        mCalls.push_back(std::string(loading ? "loading " : "loaded ") + std::to_string(slot));
    }
    void UpdateSlotModeParam(int slot) override { mCalls.push_back("slot mode " + std::to_string(slot)); }
    void AddSessionEvent(const std::string& category, const std::string& event, int rev) override
    {
        mCalls.push_back("event " + category + "/" + event + "/" + std::to_string(rev));
    }
    JuceVelbrinLib::IUndoSystem* GetUndoSystem() override { return mUndo; }
    void BeginPresetUndoRecord(int part) override { mCalls.push_back("begin record " + std::to_string(part)); }
    void EndPresetUndoRecord() override { mCalls.push_back("end record"); }
    void CancelPresetUndoRecord() override { mCalls.push_back("cancel record"); }

    WrapperDouble* mWrapper = nullptr;
    bool mSoundDesign = false;
    JuceVelbrinLib::IUndoSystem* mUndo = nullptr;
    std::vector<std::string> mCalls;
};

// The preset folders in a temporary folder, the log collected, and the JUCE message
// loop running on the test's thread.
class PresetManagerFixture : public PresetFolderFixture {
protected:
    // Runs the message loop until the condition holds (or a second has passed).
    template <class Condition>
    bool RunUntil(Condition condition, int limitMs = 1000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMs);
        while (!condition()) {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }
    void RunLoop(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    static PresetDataId MakeId(const std::string& name, const std::string& pack, int instrument, int mode = 0)
    {
        PresetDataId id;
        id.mName = name;
        id.mPack = pack;
        id.mInstrumentId = instrument;
        id.mMode = mode;
        return id;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
};

} // namespace Velbrin::JuceVelbrinLib::Test

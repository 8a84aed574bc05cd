// The two-step preset load of the plug-in's preset manager: step 1 writes the values
// (on the loader's worker for background requests, else on the caller's thread), step 2
// finishes the load on the message thread.
#include "wrapperlib/src/Params/PresetManager.h"

#include "wrapperlib/src/Params/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/CTiming.h"
#include "wrapperlib/src/VST3/IBaseController.h"

#include "jucevelbrinlib/src/Preset/IPresetParamWrapper.h"
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"

#include "basictools/CLog.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <exception>
#include <thread>

namespace Velbrin::WrapperLib {

using JuceVelbrinLib::PresetData;
using JuceVelbrinLib::PresetLoadRequest;

namespace {

bool OnMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

bool HasMessageManager()
{
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr;
}

// Clears a flag on every way out of a scope.
class FlagReset {
public:
    explicit FlagReset(std::atomic<bool>& flag) : mFlag(flag) {}
    ~FlagReset() { mFlag.store(false); }
    FlagReset(const FlagReset&) = delete;
    FlagReset& operator=(const FlagReset&) = delete;

private:
    std::atomic<bool>& mFlag;
};

std::int32_t ChildInstrumentId(const PresetData& preset, std::size_t slot)
{
    return slot <= preset.mSlots.size() ? preset.mSlots[slot - 1].mInstrumentId : 0;
}

} // namespace

bool PresetManager::LoadPresetData(PresetData& preset, const PresetLoadRequest& request)
{
    // A load is in hand on the message thread: a nested request is ignored.
    if (OnMessageThread() && (mDeferredLoadPending.load() || mLoadInProgress.load()))
        return true;
    const int requestedBackground = request.mBackground;
    AsyncPresetLoader& loader = GetAsyncLoader();

    // One step 2 at a time: wait for the pending one, unless the load is being stopped
    // or cancelled (then the message thread may be waiting for this thread).
    const auto waitStart = std::chrono::steady_clock::now();
    while (mDeferredLoadPending.load()) {
        if (loader.IsStopOrCancelRequested())
            return true;
        if (std::chrono::steady_clock::now() - waitStart > std::chrono::milliseconds(kLoadLockLimitMs)) {
            VELBRIN_LOG_ERROR("preset", "[PresetManager] the previous load did not finish: ", request.mPresetKey,
                              " is not loaded");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(AsyncPresetLoader::kPollMs));
    }

    std::unique_lock lock(mLoadMutex, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kLoadLockLimitMs))) {
        VELBRIN_LOG_ERROR("preset", "[PresetManager] another load holds the load lock: ", request.mPresetKey,
                          " is not loaded");
        return false;
    }
    if (mController && mController->IsProcessingRunning()) {
        mController->ApplyPendingProcessorChanges();
        if (mController->IsProcessingRunning()) {
            mController->SuspendSlotProcessing(0);
            mController->ClearSlotProcessingRequest(0, false);
        }
        mController->ResumeSlotProcessing();
    }

    JuceVelbrinLib::IPresetParamWrapper& wrapper = RequirePresetParamWrapper();
    const int code = loader.TryLoadPreset(preset, request, &wrapper);
    if (code == 1)
        return false;
    if (code == 2)
        return true; // superseded or stopped

    const std::string instrumentVersion = wrapper.GetVersionText(preset.mId.mInstrumentId);
    if (!instrumentVersion.empty() && IsVersionOlder(preset.mId.mVersion, instrumentVersion))
        return false; // saved by a newer version

    mDeferredLoadPending.store(true);
    lock.unlock();

    DeferredPresetLoad load{preset, request, requestedBackground, loader.TakeUndoRecord()};
    std::optional<DeferredPresetLoad> replaced;
    {
        std::lock_guard pendingLock(mPendingMutex);
        replaced.swap(mPendingFinish);
        mPendingFinish = std::move(load);
    }
    if (replaced && replaced->mOwnsUndoRecord)
        CancelPresetUndoRecord();
    if (!HasMessageManager() || OnMessageThread())
        RunPendingFinish();
    else
        SchedulePendingFinish();
    return true;
}

void PresetManager::SchedulePendingFinish()
{
    std::weak_ptr<bool> alive = mAlive;
    const bool posted = juce::MessageManager::callAsync([this, alive] {
        if (alive.expired())
            return;
        try {
            RunPendingFinish();
        } catch (const std::exception& error) {
            VELBRIN_LOG_ERROR("preset", "[PresetManager] finishing a preset load failed: ", error.what());
        }
    });
    if (posted)
        return;
    // The message loop is going away: the load cannot be finished.
    std::optional<DeferredPresetLoad> dropped;
    {
        std::lock_guard lock(mPendingMutex);
        dropped.swap(mPendingFinish);
    }
    mDeferredLoadPending.store(false);
    if (dropped && dropped->mOwnsUndoRecord)
        CancelPresetUndoRecord();
}

void PresetManager::RunPendingFinish()
{
    std::optional<DeferredPresetLoad> load;
    {
        std::lock_guard lock(mPendingMutex);
        load.swap(mPendingFinish);
    }
    if (!load)
        return;
    if (mLoadInProgress.load()) {
        // A step 2 runs further up this thread: this one follows it.
        {
            std::lock_guard lock(mPendingMutex);
            if (!mPendingFinish)
                mPendingFinish = std::move(load);
        }
        if (HasMessageManager())
            SchedulePendingFinish();
        return;
    }
    FinishPresetLoad(*load);
}

bool PresetManager::HandOverProcessing(const DeferredPresetLoad& load, int slot)
{
    if (!mController->IsProcessingRunning())
        return false;
    const PresetData& preset = load.mPreset;
    const int bank = load.mRequest.mBackground;
    if (slot == 0) {
        const bool container = JuceVelbrinLib::IsMultiCapableInstrument(preset.mId.mInstrumentId);
        mController->SwitchSlotInstruments({preset.mId.mInstrumentId, container ? ChildInstrumentId(preset, 1) : 0,
                                            container ? ChildInstrumentId(preset, 2) : 0},
                                           bank);
    } else if (mController->RequestSlotInstrumentSwitch(slot, preset.mId.mInstrumentId, bank)) {
        const auto start = std::chrono::steady_clock::now();
        while (mController->IsSlotInstrumentSwitchPending(slot) &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kSlotSwitchLimitMs))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mController->ResumeSlotProcessing();
    }
    mController->ApplyPendingProcessorChanges();
    return true;
}

bool PresetManager::FinishPresetLoad(const DeferredPresetLoad& load)
{
    if (mLoadInProgress.load())
        return false;
    if (!mController || GetAsyncLoader().GetPreparedPresetKey() != load.mRequest.mPresetKey) {
        // A newer request superseded this load.
        mDeferredLoadPending.store(false);
        if (load.mOwnsUndoRecord)
            CancelPresetUndoRecord();
        return true;
    }
    if (mLoadInProgress.exchange(true))
        return false;
    FlagReset inProgress(mLoadInProgress);
    CTiming timing("Load \"" + load.mPreset.mId.mName + "\" Step 2", LogLevel::Notice, "timing");

    std::unique_lock lock(mLoadMutex, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kLoadLockLimitMs))) {
        VELBRIN_LOG_ERROR("preset", "[PresetManager] another load holds the load lock: ", load.mRequest.mPresetKey,
                          " is not finished");
        mDeferredLoadPending.store(false);
        if (load.mOwnsUndoRecord)
            CancelPresetUndoRecord();
        return false;
    }
    mDeferredLoadPending.store(false);

    const int slot = load.mRequest.mSlot;
    const bool fromAlternateBank = load.mRequestedBackground == 1;
    const bool switched = HandOverProcessing(load, slot);
    if (fromAlternateBank)
        mController->ReconcileBanks(slot);
    SetPresetLoading(true, slot);
    if (slot == 0)
        mController->ForgetMappingCache();
    mController->LockMixerSlots(slot);
    if (slot == 0) {
        for (int each = 0; each < 3; ++each)
            mController->ClearSlotProcessingRequest(each, switched);
    } else {
        mController->ClearSlotProcessingRequest(slot, switched);
    }
    mController->CommitLoadedSlot(slot, fromAlternateBank);
    const bool actionsChanged = mController->ReapplyParameterActions(slot);
    mController->ReloadSlotSamples(slot);
    const bool ok = mController->ApplyPresetToProcessors(slot);
    mController->UnlockMixerSlots(slot);
    if (ok) {
        ReplaceSlotWithPreset(load.mPreset, slot);
        if (mPresetBrowserController)
            mPresetBrowserController->OnPresetLoaded(load.mPreset);
    }
    // Notifies every parameter of the loaded slots; ends with SetPresetLoading (false).
    mController->RefreshSlotParameters(slot, 4);
    RefreshHardwareAfterLoad();
    mController->RestartComponentParamValuesChanged();
    if (fromAlternateBank) {
        if (load.mRequest.mMarkModified || actionsChanged) {
            mState.mModified = true;
            NotifyCurrentPresetChanged();
        }
        GetPresetBrowserController().OnBackgroundLoadFinished(slot != 0);
    }
    return ok;
}

void PresetManager::RefreshHardwareAfterLoad()
{
    JuceVelbrinLib::IPresetBrowserController& browser = GetPresetBrowserController();
    if (!browser.IsPlaylistMode()) {
        browser.ShowCurrentPresetOnKeyboard(true);
        return;
    }
    JuceVelbrinLib::PlaylistEntry entry;
    if (browser.GetCurrentPlaylistEntry(entry) && mController)
        mController->ShowPlaylistEntryOnKeyboard(entry);
}

} // namespace Velbrin::WrapperLib

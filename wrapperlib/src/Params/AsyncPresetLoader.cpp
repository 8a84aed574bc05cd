#include "wrapperlib/src/Params/AsyncPresetLoader.h"

#include "wrapperlib/src/Params/PresetManager.h"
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

thread_local bool tIsPresetLoaderThread = false;

constexpr std::size_t Next(std::size_t index)
{
    return (index + 1) % AsyncPresetLoader::kRingSize;
}

} // namespace

bool IsPresetLoaderThread()
{
    return tIsPresetLoaderThread;
}

AsyncPresetLoader::AsyncPresetLoader(PresetManager& manager, IBaseController* controller)
    : PresetLoader(&manager)
    , mController(controller)
    , mPresetManager(manager)
{
    Start("AsyncPresetLoader");
}

AsyncPresetLoader::~AsyncPresetLoader()
{
    StopWorker();
}

AsyncPresetLoader::Batch AsyncPresetLoader::CoalesceRequests(const Batch& start, const PresetLoadRequest& request)
{
    Batch batch = start;
    if (request.mSlot == 0) {
        batch = Batch{};
        batch[0] = request;
    } else if (request.mSlot == 1 || request.mSlot == 2) {
        batch[static_cast<std::size_t>(request.mSlot)] = request;
    }
    return batch;
}

bool AsyncPresetLoader::IsQueueFull() const
{
    return Next(mWriteIndex) == mReadIndex;
}

std::size_t AsyncPresetLoader::GetNbQueued() const
{
    std::lock_guard lock(mQueueMutex);
    return (mWriteIndex + kRingSize - mReadIndex) % kRingSize;
}

AsyncPresetLoader::Batch AsyncPresetLoader::TakeQueue()
{
    Batch batch;
    for (std::size_t index = mReadIndex; index != mWriteIndex; index = Next(index)) {
        batch = CoalesceRequests(batch, mQueue[index]);
        mQueue[index] = PresetLoadRequest();
    }
    mReadIndex = mWriteIndex;
    return batch;
}

void AsyncPresetLoader::RequestPresetLoad(const PresetLoadRequest& request)
{
    if (request.mBackground != 0) {
        {
            std::lock_guard lock(mQueueMutex);
            if (IsQueueFull()) {
                // The newest request must not be lost: the queue shrinks to what a batch
                // of it would load (at most one request per slot), in the same order.
                const Batch batch = TakeQueue();
                for (const auto& entry : batch) {
                    if (entry) {
                        mQueue[mWriteIndex] = *entry;
                        mWriteIndex = Next(mWriteIndex);
                    }
                }
            }
            mQueue[mWriteIndex] = request;
            mWriteIndex = Next(mWriteIndex);
        }
        WakeUp();
        return;
    }

    const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    if (onMessageThread && mPresetManager.IsLoadInProgress()) {
        // A load is being finished further up this thread (a listener asked for a load).
        VELBRIN_LOG_WARNING("preset", "[AsyncPresetLoader] a preset load is being finished: ", request.mPresetKey,
                            " is ignored");
        return;
    }
    if (IsRunning() && !IsWorkerThread()) {
        mCancel.store(true);
        WakeUp();
        const auto start = std::chrono::steady_clock::now();
        while (IsRunning() && mCancel.load()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kCancelWaitLimitMs)) {
                VELBRIN_LOG_ERROR("preset", "[AsyncPresetLoader] the worker did not drop its queue in time");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
    }
    // A load that waits for its step 2 on this thread is finished first: it was chosen earlier.
    if (onMessageThread)
        mPresetManager.RunPendingFinish();
    PresetData data;
    if (InitPresetToLoad(request, data, true) == kReady)
        LoadPresetRequest(request, data);
    // The record stays open only when step 2 took it over.
    CancelOwnedUndoRecord();
}

void AsyncPresetLoader::ProcessQueue()
{
    tIsPresetLoaderThread = true;
    while (!IsStopRequested() && !mCancel.load()) {
        Batch batch;
        {
            std::lock_guard lock(mQueueMutex);
            if (IsQueueEmpty())
                break;
            batch = TakeQueue();
        }
        for (const auto& entry : batch) {
            if (!entry || IsStopRequested() || mCancel.load())
                continue;
            mIsLoading.store(true);
            try {
                PresetData data;
                int code = InitPresetToLoad(*entry, data, false);
                if (code == kReady)
                    code = LoadPresetRequest(*entry, data) ? 0 : 2;
                PostResult(code);
            } catch (const std::exception& error) {
                VELBRIN_LOG_ERROR("preset", "AsyncPresetLoader::ProcessQueue load of ", entry->mPresetKey,
                                  " failed: ", error.what());
            } catch (...) {
                VELBRIN_LOG_ERROR("preset", "AsyncPresetLoader::ProcessQueue load of ", entry->mPresetKey, " failed");
            }
            mIsLoading.store(false);
        }
    }
    if (mCancel.load()) {
        {
            std::lock_guard lock(mQueueMutex);
            TakeQueue();
        }
        mCancel.store(false);
    }
}

bool AsyncPresetLoader::IsSuperseded(const PresetLoadRequest& request) const
{
    std::lock_guard lock(mQueueMutex);
    if (IsQueueEmpty())
        return false;
    const int oldest = mQueue[mReadIndex].mSlot;
    return oldest == 0 || oldest == request.mSlot;
}

int AsyncPresetLoader::TryLoadPreset(PresetData& data, const PresetLoadRequest& request,
                                     JuceVelbrinLib::IPresetParamWrapper* wrapper)
{
    if (!mController || !wrapper || IsStopOrCancelRequested() || IsSuperseded(request))
        return 2;
    CTiming timing("Load \"" + data.mId.mName + "\" Step 1 " + (request.mBackground != 0 ? "Async" : "Sync"),
                   LogLevel::Notice, "timing");
    if (JuceVelbrinLib::IsMultiCapableInstrument(data.mId.mInstrumentId)) {
        if (request.mSlot != 0) {
            const auto slot = static_cast<std::size_t>(request.mSlot);
            mController->PrepareSlotInstrument(request.mSlot,
                                               slot <= data.mSlots.size() ? data.mSlots[slot - 1].mInstrumentId : 0);
        } else {
            if (mController->IsProcessingRunning())
                mController->PrepareSlotInstrument(0, JuceVelbrinLib::kQuarvelConnectInstrumentId);
            for (std::size_t child = 1; child <= 2 && child <= data.mSlots.size(); ++child)
                mController->PrepareSlotInstrument(static_cast<int>(child), data.mSlots[child - 1].mInstrumentId);
        }
    }
    if (IsStopOrCancelRequested() || IsSuperseded(request))
        return 2;
    const bool applied = LoadPreset(data, request.mSlot, *wrapper, false, request.mBackground);
    if (IsStopOrCancelRequested() || IsSuperseded(request))
        return 2;
    return applied ? 0 : 1;
}

void AsyncPresetLoader::PostResult(int code)
{
    if (juce::MessageManager::existsAndIsCurrentThread()) {
        DeliverResult(code);
        return;
    }
    std::weak_ptr<bool> alive = mAlive;
    juce::MessageManager::callAsync([this, alive, code] {
        if (alive.expired())
            return;
        try {
            DeliverResult(code);
        } catch (const std::exception& error) {
            VELBRIN_LOG_ERROR("preset", "[AsyncPresetLoader] the load result ", code, " reaches nobody: ",
                              error.what());
        }
    });
}

void AsyncPresetLoader::DeliverResult(int code)
{
    JuceVelbrinLib::IPresetBrowserController& browser = mPresetManager.GetPresetBrowserController();
    if (JuceVelbrinLib::IPresetLoadResultListener* listener = browser.GetLoadResultListener())
        listener->OnPresetLoadResult(code);
}

} // namespace Velbrin::WrapperLib

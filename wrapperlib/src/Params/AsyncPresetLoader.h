#pragma once
// The plug-in's preset loader: background requests queue in a small ring and run on one
// worker thread, newest per slot first, into the controller's alternate parameter bank;
// synchronous requests drop the queue and run on the caller's thread. Superseded and
// cancelled loads stop early; the result code reaches the browser's toolbar.
#include "wrapperlib/src/Params/WorkerThread.h"

#include "jucevelbrinlib/src/PresetBrowser/PresetLoader.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace Velbrin::WrapperLib {

class IBaseController;
class PresetManager;

// True on the loader's worker thread: the controller then addresses its alternate bank.
bool IsPresetLoaderThread();

class AsyncPresetLoader : public JuceVelbrinLib::PresetLoader, public WorkerThread<AsyncPresetLoader> {
public:
    static constexpr std::size_t kRingSize = 11; // at most 10 queued
    // How long a synchronous request waits for the worker to drop its queue.
    static constexpr int kCancelWaitLimitMs = 10000;
    static constexpr int kPollMs = 5;

    using Batch = std::array<std::optional<JuceVelbrinLib::PresetLoadRequest>, 3>;

    // Starts the worker thread "AsyncPresetLoader" (std::system_error when it cannot).
    AsyncPresetLoader(PresetManager& manager, IBaseController* controller);
    ~AsyncPresetLoader() override;

    void RequestPresetLoad(const JuceVelbrinLib::PresetLoadRequest& request) override;
    // Step 1 of a load: 0 applied, 1 failed, 2 superseded, cancelled or stopped.
    int TryLoadPreset(JuceVelbrinLib::PresetData& data, const JuceVelbrinLib::PresetLoadRequest& request,
                      JuceVelbrinLib::IPresetParamWrapper* wrapper) override;
    void StopWorker() override { Stop(); }
    bool IsLoading() const override { return mIsLoading.load(); }

    // The worker's work: the queue, batch by batch.
    void ProcessQueue();

    // Stop or cancel asked for: a running load gives up at its next check.
    bool IsStopOrCancelRequested() const { return IsStopRequested() || mCancel.load(); }
    std::size_t GetNbQueued() const;
    // The newest request of each slot 0, 1 and 2: a whole-preset request drops the slot
    // requests before it; requests for other slots are dropped.
    static Batch CoalesceRequests(const Batch& start, const JuceVelbrinLib::PresetLoadRequest& request);

private:
    // Called with mQueueMutex held.
    bool IsQueueFull() const;
    bool IsQueueEmpty() const { return mReadIndex == mWriteIndex; }
    Batch TakeQueue();
    // A newer queued request replaces this one.
    bool IsSuperseded(const JuceVelbrinLib::PresetLoadRequest& request) const;
    void PostResult(int code);
    void DeliverResult(int code);

    std::atomic<bool> mIsLoading{false};
    std::atomic<bool> mCancel{false};
    IBaseController* mController;
    PresetManager& mPresetManager;
    mutable std::mutex mQueueMutex;
    std::size_t mWriteIndex = 0;
    std::size_t mReadIndex = 0;
    std::array<JuceVelbrinLib::PresetLoadRequest, kRingSize> mQueue;
    // Lets a posted result find out that the loader is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Velbrin::WrapperLib

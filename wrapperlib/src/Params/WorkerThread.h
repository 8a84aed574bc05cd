#pragma once
// A named thread that sleeps until it is woken and then runs its owner's work
// (Owner::ProcessQueue), until it is stopped. The owner joins it: Stop wakes the thread,
// waits for the work in hand to end and joins it.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

namespace Velbrin::WrapperLib {

// Names the calling thread (at most 15 bytes are kept, as the system allows).
inline void SetCurrentThreadName(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

template <class Owner>
class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread() { Stop(); }

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Stops a running thread first, then starts a new one under the name.
    void Start(const std::string& name)
    {
        Stop();
        mStop.store(false);
        mThread = std::thread([this, name] { Run(name); });
    }

    // Asks the thread to end, wakes it and joins it. Nothing when it is not running.
    void Stop()
    {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        WakeUp();
        if (mThread.get_id() == std::this_thread::get_id()) {
            mThread.detach(); // the thread cannot join itself; it ends at its next check
            return;
        }
        mThread.join();
    }

    // Work is waiting: the thread runs ProcessQueue once more.
    void WakeUp()
    {
        {
            std::lock_guard lock(mMutex);
            mWakeFlag.store(true);
        }
        mWakeUp.notify_one();
    }

    bool IsRunning() const { return mThread.joinable(); }
    bool IsStopRequested() const { return mStop.load(); }
    bool IsWorkerThread() const { return mThread.get_id() == std::this_thread::get_id(); }

private:
    void Run(const std::string& name)
    {
        SetCurrentThreadName(name);
        std::unique_lock lock(mMutex);
        for (;;) {
            if (mStop.load())
                return;
            mWakeUp.wait(lock, [this] { return mWakeFlag.load() || mStop.load(); });
            if (mStop.load())
                return;
            mWakeFlag.store(false);
            lock.unlock();
            static_cast<Owner*>(this)->ProcessQueue();
            lock.lock();
        }
    }

    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mWakeUp;
    std::atomic<bool> mWakeFlag{false};
};

} // namespace Velbrin::WrapperLib

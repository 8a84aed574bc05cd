#pragma once

#include "wrapperlib/src/VelbrinProcessor/FeedbackSampleRing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Velbrin::WrapperLib
{

// Carries one stream of audio-rate values from a processor to a display: the
// processing side pushes samples, the display pops them. The ring holds 200 ms
// at the buffer's sample rate and is replaced, under the buffer's spin lock,
// when the rate changes; the processing side never waits for that lock.
class StreamBuffer
{
public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Message thread: sizes the ring for a new rate (nothing when it is the
    // same rate). Waits, in 1 ms sleeps, for a reader or writer holding the lock.
    void SetSampleRate(float rate);
    float GetSampleRate() const noexcept { return mSampleRate; }
    // Message thread: drops the ring (under the lock) and forgets the rate.
    void Release();

    // Processing side: copies min(free room, count) samples when the lock is
    // free and a ring exists; returns how many. Never waits.
    std::size_t WriteFromProcessing(const float* samples, std::size_t count) noexcept;
    // Display side: takes the lock (1 ms sleeps) and pops up to maximum samples.
    std::size_t Read(float* destination, std::size_t maximum);

    // The lock's protocol: swap 1 in; while the old value was 1, sleep 1 ms.
    void Lock();
    bool TryLock() noexcept;
    void Unlock() noexcept;

    // Null until the first rate is set; use under the lock.
    FeedbackSampleRing* GetRing() noexcept { return mRing.get(); }

    // Slots of a ring for a rate: 200 ms of samples, plus one.
    static std::size_t RingSlotsFor(float rate) noexcept;

private:
    std::atomic<std::int32_t> mLock{0};
    std::unique_ptr<FeedbackSampleRing> mRing;
    float mSampleRate = 0.0f;
};

// The processing-data manager's name for an element of a lane's stream list.
using FeedbackOutput = StreamBuffer;

} // namespace Velbrin::WrapperLib

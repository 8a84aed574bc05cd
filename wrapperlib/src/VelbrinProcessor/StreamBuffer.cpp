#include "wrapperlib/src/VelbrinProcessor/StreamBuffer.h"

#include <chrono>
#include <thread>

namespace Velbrin::WrapperLib
{

std::size_t StreamBuffer::RingSlotsFor(float rate) noexcept
{
    const double samples = static_cast<double>(rate) * 0.2;
    return (samples > 0.0 ? static_cast<std::size_t>(samples) : 0) + 1;
}

void StreamBuffer::Lock()
{
    while (mLock.exchange(1, std::memory_order_acquire) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool StreamBuffer::TryLock() noexcept
{
    return mLock.exchange(1, std::memory_order_acquire) == 0;
}

void StreamBuffer::Unlock() noexcept
{
    mLock.store(0, std::memory_order_release);
}

void StreamBuffer::SetSampleRate(float rate)
{
    if (rate == mSampleRate)
        return;
    mSampleRate = rate;
    auto ring = std::make_unique<FeedbackSampleRing>(RingSlotsFor(rate));
    Lock();
    mRing.swap(ring);
    // The old ring is emptied and destroyed while nobody can reach it.
    ring.reset();
    Unlock();
}

void StreamBuffer::Release()
{
    std::unique_ptr<FeedbackSampleRing> ring;
    Lock();
    mRing.swap(ring);
    mSampleRate = 0.0f;
    Unlock();
}

std::size_t StreamBuffer::WriteFromProcessing(const float* samples, std::size_t count) noexcept
{
    if (!TryLock())
        return 0;
    const std::size_t written = mRing ? mRing->Write(samples, count) : 0;
    Unlock();
    return written;
}

std::size_t StreamBuffer::Read(float* destination, std::size_t maximum)
{
    Lock();
    const std::size_t read = mRing ? mRing->Read(destination, maximum) : 0;
    Unlock();
    return read;
}

} // namespace Velbrin::WrapperLib

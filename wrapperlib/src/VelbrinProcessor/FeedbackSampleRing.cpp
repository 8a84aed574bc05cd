#include "wrapperlib/src/VelbrinProcessor/FeedbackSampleRing.h"

#include <algorithm>
#include <cstring>

namespace Velbrin::WrapperLib
{

FeedbackSampleRing::FeedbackSampleRing(std::size_t capacity)
    : mCapacity(std::max<std::size_t>(capacity, 1)), mSamples(new float[mCapacity]())
{
}

FeedbackSampleRing::~FeedbackSampleRing()
{
    float scratch[256];
    while (Read(scratch, 256) != 0)
    {
    }
}

std::size_t FeedbackSampleRing::FreeRoom() const noexcept
{
    const std::size_t write = mWrite.load(std::memory_order_acquire);
    const std::size_t read = mRead.load(std::memory_order_acquire);
    // read - write - 1, plus the capacity when read <= write.
    return read > write ? read - write - 1 : read + mCapacity - write - 1;
}

std::size_t FeedbackSampleRing::Available() const noexcept
{
    const std::size_t write = mWrite.load(std::memory_order_acquire);
    const std::size_t read = mRead.load(std::memory_order_acquire);
    return write >= read ? write - read : write + mCapacity - read;
}

std::size_t FeedbackSampleRing::Write(const float* samples, std::size_t count) noexcept
{
    const std::size_t total = std::min(FreeRoom(), count);
    std::size_t write = mWrite.load(std::memory_order_relaxed);
    const std::size_t first = std::min(total, mCapacity - write);
    std::memcpy(mSamples.get() + write, samples, first * sizeof(float));
    std::memcpy(mSamples.get(), samples + first, (total - first) * sizeof(float));
    write += total;
    if (write >= mCapacity)
        write -= mCapacity;
    mWrite.store(write, std::memory_order_release);
    return total;
}

std::size_t FeedbackSampleRing::Read(float* destination, std::size_t maximum) noexcept
{
    const std::size_t total = std::min(Available(), maximum);
    std::size_t read = mRead.load(std::memory_order_relaxed);
    const std::size_t first = std::min(total, mCapacity - read);
    std::memcpy(destination, mSamples.get() + read, first * sizeof(float));
    std::memcpy(destination + first, mSamples.get(), (total - first) * sizeof(float));
    read += total;
    if (read >= mCapacity)
        read -= mCapacity;
    mRead.store(read, std::memory_order_release);
    return total;
}

} // namespace Velbrin::WrapperLib

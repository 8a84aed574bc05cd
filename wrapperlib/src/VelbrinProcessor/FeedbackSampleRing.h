#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Velbrin::WrapperLib
{

// A single-producer, single-consumer ring of samples: the processing side
// writes what a processor streams out, a display reads it. An array of
// capacity slots holds at most capacity - 1 samples.
class FeedbackSampleRing
{
public:
    // capacity: the number of slots (one more than the samples it can hold).
    explicit FeedbackSampleRing(std::size_t capacity);
    // Reads the ring empty, then frees the array.
    ~FeedbackSampleRing();
    FeedbackSampleRing(const FeedbackSampleRing&) = delete;
    FeedbackSampleRing& operator=(const FeedbackSampleRing&) = delete;

    // Producer: copies min(free room, count) samples; returns how many.
    std::size_t Write(const float* samples, std::size_t count) noexcept;
    // Consumer: copies min(available, maximum) samples in order; returns how many.
    std::size_t Read(float* destination, std::size_t maximum) noexcept;

    std::size_t GetCapacity() const noexcept { return mCapacity; }
    std::size_t FreeRoom() const noexcept;
    std::size_t Available() const noexcept;

private:
    alignas(64) std::atomic<std::size_t> mWrite{0};
    alignas(64) std::atomic<std::size_t> mRead{0};
    std::size_t mCapacity = 0;
    std::unique_ptr<float[]> mSamples;
};

} // namespace Velbrin::WrapperLib

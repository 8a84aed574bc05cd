#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Velbrin::WrapperLib
{

// A bounded single-producer, single-consumer ring of trivially copyable
// entries: N + 1 slots hold at most N. Lock-free and allocation-free; the read
// index lives on its own cache line, apart from the write index. Each side
// keeps its last view of the other side's index and reloads it only when the
// ring looks full (producer) or empty (consumer).
template <class T, std::size_t Usable>
class SpscQueue
{
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(Usable > 0);

public:
    static constexpr std::size_t kUsable = Usable;
    static constexpr std::size_t kEntries = Usable + 1;

    SpscQueue() = default;
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer side. False, and nothing stored, when the queue is full.
    bool Push(const T& entry) noexcept
    {
        const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
        const std::uint64_t next = Next(write);
        if (next == mReadSeen)
        {
            mReadSeen = mRead.load(std::memory_order_acquire);
            if (next == mReadSeen)
                return false;
        }
        mEntries[write] = entry;
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the queue is empty.
    bool Pop(T& entry) noexcept
    {
        const std::uint64_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWriteSeen)
        {
            mWriteSeen = mWrite.load(std::memory_order_acquire);
            if (read == mWriteSeen)
                return false;
        }
        entry = mEntries[read];
        mRead.store(Next(read), std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest entry, without removing it; null when empty.
    const T* Front() const noexcept
    {
        const std::uint64_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return nullptr;
        return &mEntries[read];
    }

    // Consumer side: forgets every entry.
    void Discard() noexcept
    {
        mWriteSeen = mWrite.load(std::memory_order_acquire);
        mRead.store(mWriteSeen, std::memory_order_release);
    }

    bool IsEmpty() const noexcept
    {
        return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire);
    }

    // Number of entries; exact on either side, a snapshot elsewhere.
    std::size_t Size() const noexcept
    {
        const std::uint64_t write = mWrite.load(std::memory_order_acquire);
        const std::uint64_t read = mRead.load(std::memory_order_acquire);
        return static_cast<std::size_t>(write >= read ? write - read : write + kEntries - read);
    }

    // Room left for the producer.
    std::size_t FreeRoom() const noexcept { return kUsable - Size(); }

private:
    static constexpr std::uint64_t Next(std::uint64_t index) noexcept
    {
        return index + 1 == kEntries ? 0 : index + 1;
    }

    // Producer's line: its index and its view of the consumer's.
    alignas(64) std::atomic<std::uint64_t> mWrite{0};
    std::uint64_t mReadSeen = 0;
    // Consumer's line: its index and its view of the producer's.
    alignas(64) std::atomic<std::uint64_t> mRead{0};
    std::uint64_t mWriteSeen = 0;
    alignas(64) std::array<T, kEntries> mEntries{};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

} // namespace Velbrin::WrapperLib

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Velbrin::WrapperLib
{

// The byte ring beside a lane's output message queue: the audio thread takes
// blocks of up to 8192 bytes in order and the message thread gives them back
// in the same order, so engine output data never reaches the heap on the audio
// thread while there is room. A block starts at an offset of at most 32768.
class MessageBlockPool
{
public:
    static constexpr std::size_t kMaxBlockSize = 8192;
    static constexpr std::size_t kLastStart = 32768;
    static constexpr std::size_t kSize = kLastStart + kMaxBlockSize + 1;

    MessageBlockPool() = default;
    MessageBlockPool(const MessageBlockPool&) = delete;
    MessageBlockPool& operator=(const MessageBlockPool&) = delete;

    // Audio thread: a block of the size, or null when it is too large or the
    // ring has no room for it.
    std::uint8_t* Take(std::size_t size) noexcept;

    // Message thread: the offset where the next block to give back starts.
    std::size_t ExpectedReadOffset() const noexcept;
    bool Contains(const void* data) const noexcept;
    // Message thread: a popped in-pool block must start at the expected
    // offset; std::logic_error "forgot to free" otherwise.
    void CheckNextBlock(const void* data) const;
    // Message thread: gives a block back; std::logic_error "double free" when
    // it is not the next one.
    void Release(const void* data, std::size_t size);

    std::size_t GetWritePosition() const noexcept { return mWrite.load(std::memory_order_relaxed); }
    std::size_t GetReadPosition() const noexcept { return mRead.load(std::memory_order_relaxed); }

private:
    std::size_t OffsetOf(const void* data) const noexcept;

    std::array<std::uint8_t, kSize> mBytes{};
    alignas(64) std::atomic<std::size_t> mWrite{0};
    alignas(64) std::atomic<std::size_t> mRead{0};
};

} // namespace Velbrin::WrapperLib

#include "wrapperlib/src/VelbrinProcessor/MessageBlockPool.h"

#include <functional>
#include <stdexcept>

namespace Velbrin::WrapperLib
{

std::uint8_t* MessageBlockPool::Take(std::size_t size) noexcept
{
    if (size > kMaxBlockSize)
        return nullptr;
    const std::size_t write = mWrite.load(std::memory_order_relaxed);
    const std::size_t read = mRead.load(std::memory_order_acquire);
    std::size_t start = 0;
    if (write < read)
    {
        // Wrapped: the new block must end before the oldest unread byte.
        if (write > kLastStart || write + size >= read)
            return nullptr;
        start = write;
    }
    else if (write <= kLastStart)
    {
        start = write;
    }
    else
    {
        if (read <= size)
            return nullptr;
        start = 0;
    }
    mWrite.store(start + size, std::memory_order_release);
    return mBytes.data() + start;
}

std::size_t MessageBlockPool::ExpectedReadOffset() const noexcept
{
    const std::size_t read = mRead.load(std::memory_order_acquire);
    return read <= kLastStart ? read : 0;
}

bool MessageBlockPool::Contains(const void* data) const noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::greater_equal<const std::uint8_t*>()(bytes, mBytes.data()) &&
           std::less<const std::uint8_t*>()(bytes, mBytes.data() + kSize);
}

std::size_t MessageBlockPool::OffsetOf(const void* data) const noexcept
{
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(data) - mBytes.data());
}

void MessageBlockPool::CheckNextBlock(const void* data) const
{
    if (OffsetOf(data) != ExpectedReadOffset())
        throw std::logic_error("forgot to free");
}

void MessageBlockPool::Release(const void* data, std::size_t size)
{
    const std::size_t offset = OffsetOf(data);
    if (offset != ExpectedReadOffset())
        throw std::logic_error("double free");
    mRead.store(offset + size, std::memory_order_release);
}

} // namespace Velbrin::WrapperLib

#pragma once
// A zero-terminated text in a fixed array that never allocates: appends are
// cut at the capacity, and the size the whole text would have needed is kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basictools/StringHelpers.h"

namespace Velbrin {

template <std::size_t Capacity>
class FixedTextBuffer {
    static_assert(Capacity >= 1, "the terminating zero needs one byte");

public:
    static constexpr std::size_t kCapacity = Capacity;

    FixedTextBuffer() { mStorage[0] = '\0'; }

    // Appends as much of the text as fits; the requested size grows by all of it.
    FixedTextBuffer& operator<<(std::string_view text)
    {
        const std::size_t room = Capacity - 1 - mLength;
        const std::size_t copied = std::min(room, text.size());
        std::copy_n(text.data(), copied, mStorage + mLength);
        mLength += copied;
        mStorage[mLength] = '\0';
        mRequestedSize += text.size();
        return *this;
    }

    // Appends the decimal digits of n, cut at the capacity.
    FixedTextBuffer& operator<<(uint64_t n)
    {
        char digits[20];
        const std::size_t count = FormatUnsignedDecimal(n, digits);
        return *this << std::string_view(digits, count);
    }

    const char* CStr() const { return mStorage; }
    std::string_view View() const { return std::string_view(mStorage, mLength); }
    std::size_t Length() const { return mLength; }
    // One for the terminating zero plus the full length of every piece appended.
    std::size_t RequestedSize() const { return mRequestedSize; }
    bool Truncated() const { return mRequestedSize > Capacity; }

    void Clear()
    {
        mLength = 0;
        mRequestedSize = 1;
        mStorage[0] = '\0';
    }

private:
    char mStorage[Capacity];
    std::size_t mLength = 0;
    std::size_t mRequestedSize = 1;
};

} // namespace Velbrin

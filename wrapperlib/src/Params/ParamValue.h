#pragma once
// The value of every parameter: a 32-bit float, or a block of bytes held inside the
// value (up to 16 bytes, never allocating) or on the heap (longer data).
#include <boost/variant2/variant.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Velbrin::WrapperLib {

class ParamValue {
public:
    // Kinds of content: the storage place of data is not visible to users.
    static constexpr int kKindFloat = 1;
    static constexpr int kKindHeapData = 2;
    static constexpr int kKindInlineData = 3;
    static constexpr std::size_t kInlineCapacity = 16;

    // The number 0 (size 4).
    ParamValue() noexcept = default;
    ParamValue(float value) noexcept;
    // Data of that size copied from the bytes (null bytes: that many zero bytes).
    ParamValue(const void* bytes, std::size_t size);

    ParamValue(const ParamValue& other);
    ParamValue& operator=(const ParamValue& other);
    // The source is left as the number 0.
    ParamValue(ParamValue&& other) noexcept;
    ParamValue& operator=(ParamValue&& other) noexcept;
    ~ParamValue();

    void SetFloat(float value) noexcept;
    // Becomes data of that size. A heap buffer is kept while its capacity lies between
    // the size and twice the size; the previous content survives a failed allocation.
    void SetData(const void* bytes, std::size_t size);

    // The number; on data, logs an error on "internal" and returns 0.
    float GetFloat() const;
    // The bytes of the data, or the four bytes of the float.
    void GetData(const void*& bytes, std::uint32_t& size) const;
    bool IsFloat() const noexcept { return mStorage.index() == 0; }
    std::size_t GetSize() const noexcept { return mSize; }

    // 1 float, 2 heap data, 3 inline data.
    int GetKind() const noexcept { return static_cast<int>(mStorage.index()) + 1; }
    // Capacity of the heap buffer (0 unless the data is on the heap).
    std::size_t GetHeapCapacity() const noexcept;

    // Numbers by float equality; data by size and bytes; a number never equals data.
    bool operator==(const ParamValue& other) const;
    bool operator!=(const ParamValue& other) const { return !(*this == other); }

private:
    struct HeapData {
        std::uint8_t* mBytes;
        std::size_t mCapacity;
    };
    struct InlineData {
        std::array<std::uint8_t, kInlineCapacity> mBytes;
    };

    const std::uint8_t* DataBytes() const noexcept;
    void FreeHeap() noexcept;

    boost::variant2::variant<float, HeapData, InlineData> mStorage{0.0f};
    std::size_t mSize = sizeof(float);
};

} // namespace Velbrin::WrapperLib

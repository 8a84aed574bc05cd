#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/CLog.h"

#include <cstring>
#include <memory>

namespace Velbrin::WrapperLib {

using boost::variant2::get_if;

ParamValue::ParamValue(float value) noexcept : mStorage(value) {}

ParamValue::ParamValue(const void* bytes, std::size_t size)
{
    SetData(bytes, size);
}

ParamValue::ParamValue(const ParamValue& other)
{
    *this = other;
}

ParamValue& ParamValue::operator=(const ParamValue& other)
{
    if (this == &other)
        return *this;
    if (other.IsFloat())
        SetFloat(*get_if<float>(&other.mStorage));
    else
        SetData(other.DataBytes(), other.mSize);
    return *this;
}

ParamValue::ParamValue(ParamValue&& other) noexcept : mStorage(other.mStorage), mSize(other.mSize)
{
    other.mStorage = 0.0f;
    other.mSize = sizeof(float);
}

ParamValue& ParamValue::operator=(ParamValue&& other) noexcept
{
    if (this == &other)
        return *this;
    FreeHeap();
    mStorage = other.mStorage;
    mSize = other.mSize;
    other.mStorage = 0.0f;
    other.mSize = sizeof(float);
    return *this;
}

ParamValue::~ParamValue()
{
    FreeHeap();
}

void ParamValue::FreeHeap() noexcept
{
    if (HeapData* heap = get_if<HeapData>(&mStorage)) {
        delete[] heap->mBytes;
        mStorage = 0.0f;
        mSize = sizeof(float);
    }
}

void ParamValue::SetFloat(float value) noexcept
{
    FreeHeap();
    mStorage = value;
    mSize = sizeof(float);
}

void ParamValue::SetData(const void* bytes, std::size_t size)
{
    if (size <= kInlineCapacity) {
        // The bytes may lie in this value's own buffer: copy them out before freeing it.
        InlineData inlineData{};
        if (bytes && size > 0)
            std::memmove(inlineData.mBytes.data(), bytes, size);
        FreeHeap();
        mStorage = inlineData;
        mSize = size;
        return;
    }
    if (HeapData* heap = get_if<HeapData>(&mStorage)) {
        if (heap->mCapacity < size || heap->mCapacity > 2 * size) {
            std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[size]());
            if (bytes)
                std::memcpy(fresh.get(), bytes, size);
            delete[] heap->mBytes;
            heap->mBytes = fresh.release();
            heap->mCapacity = size;
        } else if (bytes) {
            std::memmove(heap->mBytes, bytes, size);
        } else {
            std::memset(heap->mBytes, 0, size);
        }
        mSize = size;
        return;
    }
    // A number or inline data: the new buffer is complete before the old content goes.
    std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[size]());
    if (bytes)
        std::memcpy(fresh.get(), bytes, size);
    mStorage = HeapData{fresh.release(), size};
    mSize = size;
}

float ParamValue::GetFloat() const
{
    if (const float* value = get_if<float>(&mStorage))
        return *value;
    VELBRIN_LOG_ERROR("internal", "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

const std::uint8_t* ParamValue::DataBytes() const noexcept
{
    if (const HeapData* heap = get_if<HeapData>(&mStorage))
        return heap->mBytes;
    if (const InlineData* inlineData = get_if<InlineData>(&mStorage))
        return inlineData->mBytes.data();
    return reinterpret_cast<const std::uint8_t*>(get_if<float>(&mStorage));
}

void ParamValue::GetData(const void*& bytes, std::uint32_t& size) const
{
    bytes = DataBytes();
    size = static_cast<std::uint32_t>(mSize);
}

std::size_t ParamValue::GetHeapCapacity() const noexcept
{
    const HeapData* heap = get_if<HeapData>(&mStorage);
    return heap ? heap->mCapacity : 0;
}

bool ParamValue::operator==(const ParamValue& other) const
{
    if (IsFloat() || other.IsFloat()) {
        if (!IsFloat() || !other.IsFloat())
            return false;
        return *get_if<float>(&mStorage) == *get_if<float>(&other.mStorage);
    }
    if (mSize != other.mSize)
        return false;
    return mSize == 0 || std::memcmp(DataBytes(), other.DataBytes(), mSize) == 0;
}

} // namespace Velbrin::WrapperLib

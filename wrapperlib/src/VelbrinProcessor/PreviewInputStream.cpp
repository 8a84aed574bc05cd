#include "wrapperlib/src/VelbrinProcessor/PreviewInputStream.h"

#include <algorithm>
#include <cstring>

namespace Velbrin::WrapperLib
{

PreviewInputStream::PreviewInputStream(std::unique_ptr<juce::InputStream> source, std::int64_t limit)
    : mSource(std::move(source)), mLimit(limit)
{
}

juce::int64 PreviewInputStream::getTotalLength()
{
    return mSource != nullptr ? mSource->getTotalLength() : GetRetainedSize();
}

bool PreviewInputStream::isExhausted()
{
    return mPosition >= GetRetainedSize() && (mSourceEnded || mSource == nullptr || mSource->isExhausted());
}

void PreviewInputStream::Fill(std::int64_t size)
{
    size = std::min(size, mLimit);
    char chunk[8192];
    while (!mSourceEnded && GetRetainedSize() < size)
    {
        const int wanted = static_cast<int>(std::min<std::int64_t>(sizeof(chunk), mLimit - GetRetainedSize()));
        const int got = wanted > 0 && mSource != nullptr ? mSource->read(chunk, wanted) : 0;
        if (got <= 0)
        {
            mSourceEnded = true;
            break;
        }
        mData.append(chunk, static_cast<std::size_t>(got));
    }
    if (GetRetainedSize() >= mLimit)
        mSourceEnded = true; // the limit counts as the end of the data
}

int PreviewInputStream::read(void* destination, int maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    Fill(mPosition + maxBytes);
    const auto available = static_cast<int>(std::clamp<std::int64_t>(GetRetainedSize() - mPosition, 0, maxBytes));
    std::memcpy(destination, static_cast<const char*>(mData.getData()) + mPosition, static_cast<std::size_t>(available));
    mPosition += available;
    return available;
}

bool PreviewInputStream::setPosition(juce::int64 position)
{
    if (position < 0)
        return false;
    Fill(position);
    mPosition = std::min<std::int64_t>(position, GetRetainedSize());
    return mPosition == position;
}

} // namespace Velbrin::WrapperLib

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace Velbrin::WrapperLib
{

// Reads a forward-only stream (a preview coming over the network) and keeps
// what it has read, so that the decoder can seek back and forth within it
// while it still streams. It stops at a size limit, as if the data ended there.
class PreviewInputStream : public juce::InputStream
{
public:
    static constexpr std::int64_t kDefaultLimit = 64ll * 1024 * 1024;

    explicit PreviewInputStream(std::unique_ptr<juce::InputStream> source, std::int64_t limit = kDefaultLimit);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read(void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return mPosition; }
    bool setPosition(juce::int64 position) override;

    std::int64_t GetRetainedSize() const noexcept { return static_cast<std::int64_t>(mData.getSize()); }

private:
    // Reads from the source until the data holds the size (or the source ends).
    void Fill(std::int64_t size);

    std::unique_ptr<juce::InputStream> mSource;
    juce::MemoryBlock mData;
    std::int64_t mPosition = 0;
    std::int64_t mLimit;
    bool mSourceEnded = false;
};

} // namespace Velbrin::WrapperLib

#include "wrapperlib/src/VelbrinProcessor/PreviewInputStream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Velbrin::WrapperLib
{
namespace
{

// A stream that only reads forward, a few bytes at a time, like a socket.
class ForwardOnly : public juce::InputStream
{
public:
    explicit ForwardOnly(std::vector<char> data) : mData(std::move(data)) {}
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return mPosition >= mData.size(); }
    int read(void* destination, int maxBytes) override
    {
        const auto count = std::min<std::size_t>({static_cast<std::size_t>(maxBytes), 7, mData.size() - mPosition});
        std::memcpy(destination, mData.data() + mPosition, count);
        mPosition += count;
        return static_cast<int>(count);
    }
    juce::int64 getPosition() override { return static_cast<juce::int64>(mPosition); }
    bool setPosition(juce::int64 position) override { return static_cast<std::size_t>(position) == mPosition; }

private:
    std::vector<char> mData;
    std::size_t mPosition = 0;
};

std::vector<char> Bytes(std::size_t count)
{
    std::vector<char> bytes(count);
    std::iota(bytes.begin(), bytes.end(), static_cast<char>(0));
    return bytes;
}

TEST(PreviewInputStream, SeeksBackWithinWhatItRead)
{
    PreviewInputStream stream(std::make_unique<ForwardOnly>(Bytes(100)));
    char buffer[100];
    ASSERT_EQ(stream.read(buffer, 60), 60);
    EXPECT_EQ(buffer[59], 59);
    ASSERT_TRUE(stream.setPosition(10));
    ASSERT_EQ(stream.read(buffer, 5), 5);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(stream.getPosition(), 15);
    // Forward beyond what was read reads ahead.
    ASSERT_TRUE(stream.setPosition(90));
    EXPECT_FALSE(stream.isExhausted());
    EXPECT_EQ(stream.read(buffer, 50), 10);
    EXPECT_TRUE(stream.isExhausted());
    EXPECT_EQ(stream.read(buffer, 50), 0);
    // Past the end it stops at the end, and can still go back.
    EXPECT_FALSE(stream.setPosition(200));
    EXPECT_EQ(stream.getPosition(), 100);
    EXPECT_TRUE(stream.setPosition(0));
    EXPECT_FALSE(stream.isExhausted());
}

TEST(PreviewInputStream, StopsAtItsSizeLimit)
{
    PreviewInputStream stream(std::make_unique<ForwardOnly>(Bytes(100)), 40);
    char buffer[100];
    EXPECT_EQ(stream.read(buffer, 100), 40);
    EXPECT_TRUE(stream.isExhausted());
    EXPECT_EQ(stream.GetRetainedSize(), 40);
}

} // namespace
} // namespace Velbrin::WrapperLib

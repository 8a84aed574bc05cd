#include "wrapperlib/src/VelbrinProcessor/MessageBlockPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Velbrin::WrapperLib
{
namespace
{

class MessageBlockPoolTest : public ::testing::Test
{
protected:
    std::size_t OffsetOf(const std::uint8_t* block) const { return static_cast<std::size_t>(block - Base()); }
    const std::uint8_t* Base() const { return mBase; }
    void SetUp() override
    {
        // The first block starts at the array.
        mBase = mPool->Take(0);
        ASSERT_NE(mBase, nullptr);
    }

    std::unique_ptr<MessageBlockPool> mPool = std::make_unique<MessageBlockPool>();
    const std::uint8_t* mBase = nullptr;
};

TEST_F(MessageBlockPoolTest, BlocksFollowEachOtherAndComeBackInOrder)
{
    std::uint8_t* first = mPool->Take(100);
    std::uint8_t* second = mPool->Take(200);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(OffsetOf(first), 0u);
    EXPECT_EQ(OffsetOf(second), 100u);
    EXPECT_TRUE(mPool->Contains(first));
    mPool->CheckNextBlock(first);
    mPool->Release(first, 100);
    mPool->CheckNextBlock(second);
    mPool->Release(second, 200);
    EXPECT_EQ(mPool->GetReadPosition(), 300u);
}

TEST_F(MessageBlockPoolTest, RefusesBlocksAboveTheLargestSize)
{
    EXPECT_EQ(mPool->Take(8193), nullptr);
    EXPECT_NE(mPool->Take(8192), nullptr);
}

TEST_F(MessageBlockPoolTest, LargestBlockAtTheLastStartEndsInsideTheArray)
{
    // Move both positions to 32768.
    for (int i = 0; i < 4; ++i)
    {
        std::uint8_t* block = mPool->Take(8192);
        ASSERT_NE(block, nullptr);
        mPool->Release(block, 8192);
    }
    std::uint8_t* last = mPool->Take(8192);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(OffsetOf(last), 32768u);
    EXPECT_EQ(OffsetOf(last) + 8192, 40960u);
    EXPECT_LT(OffsetOf(last) + 8191, MessageBlockPool::kSize);
}

TEST_F(MessageBlockPoolTest, WrapsToZeroOnlyWhenTheReaderIsBeyondTheBlock)
{
    std::uint8_t* a = mPool->Take(8192);
    std::uint8_t* b = mPool->Take(8192);
    std::uint8_t* c = mPool->Take(8192);
    std::uint8_t* d = mPool->Take(8192);
    std::uint8_t* e = mPool->Take(100); // write position now 32868, above the last start
    ASSERT_NE(e, nullptr);
    // The reader is still at 0: no room at the front.
    EXPECT_EQ(mPool->Take(50), nullptr);
    mPool->Release(a, 8192); // reader at 8192
    std::uint8_t* wrapped = mPool->Take(50);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(OffsetOf(wrapped), 0u);
    // A block larger than the reader's position does not fit at the front.
    EXPECT_EQ(mPool->Take(8192), nullptr);
    for (auto* block : {b, c, d})
        mPool->Release(block, 8192);
    mPool->Release(e, 100);
    // The reader passed the last start: the next block to give back is at 0.
    EXPECT_EQ(mPool->ExpectedReadOffset(), 0u);
    mPool->Release(wrapped, 50);
}

TEST_F(MessageBlockPoolTest, OutOfOrderReleaseIsDoubleFree)
{
    std::uint8_t* first = mPool->Take(10);
    std::uint8_t* second = mPool->Take(10);
    (void)first;
    try
    {
        mPool->Release(second, 10);
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "double free");
    }
}

TEST_F(MessageBlockPoolTest, PoppingPastAnUnreleasedBlockIsForgotToFree)
{
    mPool->Take(10);
    std::uint8_t* second = mPool->Take(10);
    try
    {
        mPool->CheckNextBlock(second);
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "forgot to free");
    }
}

} // namespace
} // namespace Velbrin::WrapperLib

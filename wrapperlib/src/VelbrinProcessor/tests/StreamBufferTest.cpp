#include "wrapperlib/src/VelbrinProcessor/StreamBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace Velbrin::WrapperLib
{
namespace
{

TEST(StreamBuffer, RingHolds200MillisecondsAtTheRate)
{
    StreamBuffer buffer;
    EXPECT_EQ(buffer.GetRing(), nullptr);
    buffer.SetSampleRate(44100.0f);
    ASSERT_NE(buffer.GetRing(), nullptr);
    EXPECT_EQ(buffer.GetRing()->GetCapacity(), 8821u);
    EXPECT_EQ(buffer.GetRing()->FreeRoom(), 8820u);
    buffer.SetSampleRate(48000.0f);
    EXPECT_EQ(buffer.GetRing()->FreeRoom(), 9600u);
}

TEST(StreamBuffer, SameRateTwiceKeepsTheRingWithoutTakingTheLock)
{
    StreamBuffer buffer;
    buffer.SetSampleRate(44100.0f);
    FeedbackSampleRing* ring = buffer.GetRing();
    buffer.Lock(); // held: a change would wait forever
    buffer.SetSampleRate(44100.0f);
    buffer.Unlock();
    EXPECT_EQ(buffer.GetRing(), ring);
}

TEST(StreamBuffer, RateChangeWaitsForTheHolderOfTheLock)
{
    StreamBuffer buffer;
    buffer.SetSampleRate(44100.0f);
    buffer.Lock();
    const auto start = std::chrono::steady_clock::now();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        buffer.Unlock();
    });
    buffer.SetSampleRate(48000.0f);
    const auto waited = std::chrono::steady_clock::now() - start;
    releaser.join();
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    EXPECT_EQ(buffer.GetRing()->FreeRoom(), 9600u);
}

TEST(StreamBuffer, ProcessingSideSkipsWhileTheLockIsHeld)
{
    StreamBuffer buffer;
    buffer.SetSampleRate(1000.0f); // 200 samples
    const std::vector<float> samples(300, 0.25f);
    buffer.Lock();
    EXPECT_EQ(buffer.WriteFromProcessing(samples.data(), samples.size()), 0u);
    buffer.Unlock();
    EXPECT_EQ(buffer.WriteFromProcessing(samples.data(), samples.size()), 200u);
    std::vector<float> read(300, 0.0f);
    EXPECT_EQ(buffer.Read(read.data(), read.size()), 200u);
    EXPECT_EQ(read[199], 0.25f);
    buffer.Release();
    EXPECT_EQ(buffer.GetRing(), nullptr);
    EXPECT_EQ(buffer.WriteFromProcessing(samples.data(), 1), 0u);
}

TEST(FeedbackSampleRing, WrapsAroundKeepingOrder)
{
    FeedbackSampleRing ring(8); // holds 7
    std::vector<float> out(16);
    for (int round = 0; round < 5; ++round)
    {
        const std::vector<float> in{1.0f * round, 2.0f, 3.0f, 4.0f, 5.0f};
        ASSERT_EQ(ring.Write(in.data(), in.size()), 5u);
        EXPECT_EQ(ring.Available(), 5u);
        ASSERT_EQ(ring.Read(out.data(), 3), 3u);
        EXPECT_EQ(out[0], 1.0f * round);
        EXPECT_EQ(out[2], 3.0f);
        ASSERT_EQ(ring.Read(out.data(), 16), 2u);
        EXPECT_EQ(out[1], 5.0f);
    }
    const std::vector<float> many(20, 1.0f);
    EXPECT_EQ(ring.Write(many.data(), many.size()), 7u);
    EXPECT_EQ(ring.FreeRoom(), 0u);
}

} // namespace
} // namespace Velbrin::WrapperLib

#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/Rebufferizer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// Plays a processor that copies its inputs to its outputs and records what
// each internal block received.
struct BlockRecorder
{
    std::vector<std::vector<ParameterPacket>> mParameters;
    std::vector<std::vector<VelbrinMIDIPacket>> mEvents;
    std::vector<float> mPositions;
    float mCurrentValue = 0.25f;

    static bool Run(void* self, VelbrinProcessData& block)
    {
        auto& recorder = *static_cast<BlockRecorder*>(self);
        recorder.mParameters.emplace_back(block.mParameters, block.mParameters + block.mParameterCount);
        recorder.mEvents.emplace_back(block.mMidiInputs, block.mMidiInputs + block.mMidiInputCount);
        recorder.mPositions.push_back(block.mContextV3.mPositionInQuarters);
        for (std::uint32_t c = 0; c < block.mOutputChannelCount; ++c)
            for (std::uint32_t i = 0; i < block.mSampleCount; ++i)
                block.mOutputs[c][i] = c < block.mInputChannelCount ? block.mInputs[c][i] : 0.0f;
        return true;
    }
    static float Value(void* self, std::uint32_t) noexcept { return static_cast<BlockRecorder*>(self)->mCurrentValue; }
};

// One host block with a ramp on its inputs.
struct HostData
{
    explicit HostData(std::uint32_t samples, std::uint32_t inputs = 2, float start = 1.0f)
        : mIn(inputs, std::vector<float>(samples)), mOut(2, std::vector<float>(samples, -1.0f))
    {
        for (auto& channel : mIn)
            std::iota(channel.begin(), channel.end(), start);
        for (auto& channel : mIn)
            mInPointers.push_back(channel.data());
        for (auto& channel : mOut)
            mOutPointers.push_back(channel.data());
        mData.mInputs = mInPointers.data();
        mData.mInputChannelCount = inputs;
        mData.mOutputs = mOutPointers.data();
        mData.mOutputChannelCount = 2;
        mData.mSampleCount = samples;
        mData.mContextV3.mContext.mSampleRate = 44100.0f;
        mData.mContextV3.mContext.mTempo = 120.0f;
        mData.mParameters = mParameters.data();
        mData.mMidiInputs = mEvents.data();
    }
    void AddParameter(std::uint32_t index, std::uint32_t offset, float value)
    {
        mParameters[mData.mParameterCount++] = ParameterPacket{index, offset, value};
    }
    void AddEvent(std::int32_t offset, std::uint8_t note)
    {
        VelbrinMIDIPacket event;
        event.mStatus = 0x90;
        event.mData1 = note;
        event.mData2 = 100;
        event.mSampleOffset = offset;
        event.mLength = 3;
        mEvents[mData.mMidiInputCount++] = event;
    }

    std::vector<std::vector<float>> mIn;
    std::vector<std::vector<float>> mOut;
    std::vector<float*> mInPointers;
    std::vector<float*> mOutPointers;
    std::vector<ParameterPacket> mParameters = std::vector<ParameterPacket>(64);
    std::vector<VelbrinMIDIPacket> mEvents = std::vector<VelbrinMIDIPacket>(64);
    VelbrinProcessData mData{};
};

Processor::Info_V5 Info(std::uint32_t blockSize = 44, std::uint32_t inputs = 2)
{
    Processor::Info_V5 info;
    info.mOutputChannelCount = 2;
    info.mInputChannelCount = inputs;
    info.mAuxBufferCount = 0;
    info.mBufferSize = blockSize;
    info.mVersion = 7;
    return info;
}

class RebufferizerTest : public ::testing::Test
{
protected:
    bool Process(HostData& host) { return mRebufferizer.Process(host.mData, &BlockRecorder::Value, &BlockRecorder::Run, &mRecorder); }

    Rebufferizer mRebufferizer;
    BlockRecorder mRecorder;
};

TEST_F(RebufferizerTest, HostBlocksOf64RunWhole44BlocksAndDelayBy44)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    HostData first(64, 2, 1.0f);
    ASSERT_TRUE(Process(first));
    EXPECT_EQ(mRebufferizer.GetBlocksRun(), 1u);
    EXPECT_EQ(mRebufferizer.GetFill(), 20u);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(first.mOut[0][i], 0.0f) << i;
    for (int i = 44; i < 64; ++i)
        EXPECT_EQ(first.mOut[0][i], static_cast<float>(i - 44 + 1)) << i;
    HostData second(64, 2, 65.0f);
    ASSERT_TRUE(Process(second));
    // Every output sample is its input 44 samples earlier.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(second.mOut[1][i], static_cast<float>(64 + i - 44 + 1)) << i;
}

TEST_F(RebufferizerTest, FixedMultipleBlockSizeRunsInPlaceWithoutDelay)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    mRebufferizer.SetFixedBlockSize(88);
    HostData host(88);
    ASSERT_TRUE(Process(host));
    EXPECT_EQ(mRebufferizer.GetBlocksRun(), 2u);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(host.mOut[0][i], host.mIn[0][i]) << i;
}

TEST_F(RebufferizerTest, EmptyHostBlockRunsNothingButRefreshesTheCarry)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    HostData empty(0);
    empty.AddParameter(5, 0, 0.7f);
    ASSERT_TRUE(Process(empty));
    EXPECT_EQ(mRebufferizer.GetBlocksRun(), 0u);
    EXPECT_TRUE(mRecorder.mParameters.empty());
    HostData next(44);
    ASSERT_TRUE(Process(next));
    ASSERT_EQ(mRecorder.mParameters.size(), 1u);
    ASSERT_EQ(mRecorder.mParameters[0].size(), 1u);
    EXPECT_EQ(mRecorder.mParameters[0][0], (ParameterPacket{5, 0, 0.7f}));
}

TEST_F(RebufferizerTest, ValueBetweenTwoChangesIsInterpolated)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(20), 0));
    HostData host(40);
    host.AddParameter(1, 10, 0.0f);
    host.AddParameter(1, 30, 1.0f);
    ASSERT_TRUE(Process(host));
    ASSERT_EQ(mRecorder.mParameters.size(), 2u);
    ASSERT_EQ(mRecorder.mParameters[1].size(), 1u);
    // The second internal block starts at host position 20: halfway.
    EXPECT_FLOAT_EQ(mRecorder.mParameters[1][0].mValue, 0.5f);
    EXPECT_EQ(mRecorder.mParameters[1][0].mSampleOffset, 0u);
}

TEST_F(RebufferizerTest, ParameterWithoutEarlierChangeStartsFromTheProcessorsValue)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(20), 0));
    mRecorder.mCurrentValue = 0.0f;
    HostData host(20);
    host.AddParameter(2, 10, 1.0f);
    ASSERT_TRUE(Process(host));
    ASSERT_EQ(mRecorder.mParameters.size(), 1u);
    ASSERT_EQ(mRecorder.mParameters[0].size(), 1u);
    // At position 0, interpolated from the current value (0 at 0) to 1 at 10.
    EXPECT_FLOAT_EQ(mRecorder.mParameters[0][0].mValue, 0.0f);
}

TEST_F(RebufferizerTest, SeveralChangesAtOffsetZeroAllGoThrough)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(20), 0));
    HostData host(20);
    host.AddParameter(3, 0, 0.1f);
    host.AddParameter(3, 0, 0.2f);
    ASSERT_TRUE(Process(host));
    ASSERT_EQ(mRecorder.mParameters[0].size(), 2u);
    EXPECT_FLOAT_EQ(mRecorder.mParameters[0][1].mValue, 0.2f);
}

TEST_F(RebufferizerTest, EventAtOrAfterTheEndArrivesOnTheLastSample)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    HostData first(64);
    first.AddEvent(10, 60);
    first.AddEvent(70, 61); // stamped beyond the block
    ASSERT_TRUE(Process(first));
    ASSERT_EQ(mRecorder.mEvents.size(), 1u);
    ASSERT_EQ(mRecorder.mEvents[0].size(), 1u);
    EXPECT_EQ(mRecorder.mEvents[0][0].mSampleOffset, 10);
    HostData second(64);
    ASSERT_TRUE(Process(second));
    ASSERT_EQ(mRecorder.mEvents.size(), 2u);
    ASSERT_EQ(mRecorder.mEvents[1].size(), 1u);
    EXPECT_EQ(mRecorder.mEvents[1][0].mData1, 61);
    // Host position 63 is sample 19 of the internal block that started at 44.
    EXPECT_EQ(mRecorder.mEvents[1][0].mSampleOffset, 19);
}

TEST_F(RebufferizerTest, PositionAdvancesPerInternalBlockWhilePlaying)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    HostData host(88);
    host.mData.mContextV3.mContext.mPlaying = 1;
    host.mData.mContextV3.mPositionInQuarters = 4.0f;
    ASSERT_TRUE(Process(host));
    ASSERT_EQ(mRecorder.mPositions.size(), 2u);
    EXPECT_FLOAT_EQ(mRecorder.mPositions[0], 4.0f);
    EXPECT_FLOAT_EQ(mRecorder.mPositions[1], 4.0f + 44.0f * 120.0f / 60.0f / 44100.0f);
}

TEST_F(RebufferizerTest, MoreInputChannelsThanInitialisedIsRefusedOnStandardOutput)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(44, 2), 0));
    HostData host(64, 3);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Process(host));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Data input (3) bigger than rebufferizer init (2)\n");
    EXPECT_EQ(mRebufferizer.GetFill(), 0u);
}

TEST_F(RebufferizerTest, ReleasedBuffersRefuseProcessing)
{
    ASSERT_TRUE(mRebufferizer.Init(Info(), 0));
    mRebufferizer.ReleaseBuffers();
    HostData host(64);
    EXPECT_FALSE(Process(host));
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

#include "ProcessingTestSupport.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// What an engine reports after a block.
struct EngineOutput
{
    explicit EngineOutput(std::size_t messages = 0, std::size_t bytes = 16)
        : mMessages(messages), mBytes(messages, std::vector<std::uint8_t>(bytes, 0x5A))
    {
        for (std::size_t i = 0; i < messages; ++i)
        {
            mMessages[i].mIndex = 2;
            mMessages[i].mSize = bytes;
            mMessages[i].mData = mBytes[i].data();
        }
        mData.mOutputMessages = mMessages.data();
        mData.mOutputMessageCount = static_cast<std::int32_t>(messages);
    }
    void SetParameters(std::vector<ParameterPacket> packets)
    {
        mPackets = std::move(packets);
        mData.mOutputParameters = mPackets.data();
        mData.mOutputParameterCount = static_cast<std::int32_t>(mPackets.size());
    }
    std::vector<DataMessagePacket> mMessages;
    std::vector<std::vector<std::uint8_t>> mBytes;
    std::vector<ParameterPacket> mPackets;
    VelbrinProcessData mData{};
};

class TearDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessingParamDescriptor table = FloatDescriptor("Table", "P2");
        table.mIsData = true;
        table.mVariableSize = true;
        mTable = mRig.mTable.AddHost(table);
        mGain = mRig.AddBound("Gain", 1);
        ProcessingParamDescriptor step = FloatDescriptor("Step", "P3");
        step.mDiscrete = true;
        step.mItemCount = 3;
        step.mProcessorValues = {0, 1, 2};
        step.mSendToMidiOutput = true;
        mStep = mRig.mTable.AddHost(step);
        mRig.Start();
    }
    bool TearDown(EngineOutput& output, bool forward = true)
    {
        return mRig.mData->TearDownVelbrinProcessData(output.mData, mHost.Data(), 0, forward, {0, 64, true});
    }

    ProcessingRig mRig;
    HostBlock mHost{64};
    std::uint32_t mTable = 0;
    std::uint32_t mGain = 0;
    std::uint32_t mStep = 0;
};

TEST_F(TearDownTest, OutputValuesReturnScaledAndTheTimerAppliesThem)
{
    EngineOutput output;
    output.SetParameters({{1, 3, 0.25f}, {3, 0, 1.0f}, {9, 0, 0.5f}});
    LogCapture log({"parameters"});
    ASSERT_TRUE(TearDown(output));
    EXPECT_EQ(output.mData.mOutputParameterCount, 0);
    EXPECT_TRUE(log.Contains("Audio Engine parameter not found on processor (ProcessorParamId =9)"));
    // The discrete parameter with the MIDI-output flag also goes to the output manager.
    ASSERT_EQ(mRig.mOutput.mPackets.size(), 1u);
    EXPECT_EQ(mRig.mOutput.mPackets[0].mParamId, MakeSlotParamId(0, mStep));
    mRig.mData->timerCallback();
    using Value = std::tuple<std::int32_t, std::uint32_t, float>;
    EXPECT_EQ(mRig.mController.mEngineValues,
              (std::vector<Value>{{3, MakeSlotParamId(0, mGain), 0.25f}, {3, MakeSlotParamId(0, mStep), 1.0f}}));
    EXPECT_EQ(mRig.mController.mEngineUpdates, 1);
}

TEST_F(TearDownTest, DataOutputsTravelThroughThePoolToTheController)
{
    EngineOutput output(2, 100);
    output.mBytes[1][0] = 0x11;
    ASSERT_TRUE(TearDown(output));
    auto& queue = mRig.mData->GetStorage().mMessageOutputQueue[0];
    ASSERT_EQ(queue.Size(), 2u);
    EXPECT_EQ(queue.Front()->mInPool, 1);
    EXPECT_EQ(queue.Front()->mIndex, MakeSlotParamId(0, mTable));
    mRig.mData->timerCallback();
    ASSERT_EQ(mRig.mController.mEngineData.size(), 2u);
    EXPECT_EQ(std::get<2>(mRig.mController.mEngineData[1])[0], 0x11);
    EXPECT_EQ(mRig.mData->GetStorage().mMessagePools[0].GetReadPosition(), 200u);
}

TEST_F(TearDownTest, SixHundredMessagesOverflowTo512)
{
    LogCapture log({"process"});
    EngineOutput output(600);
    ASSERT_TRUE(TearDown(output));
    EXPECT_TRUE(log.Contains("overflow too many output messages"));
    EXPECT_EQ(mRig.mData->GetStorage().mMessageOutputQueue[0].Size(), 512u);
    EXPECT_EQ(output.mData.mOutputMessageCount, 0);
}

TEST_F(TearDownTest, DataTooLargeForThePoolGoesToTheHeapOrIsDropped)
{
    EngineOutput output(1, 8193);
    ASSERT_TRUE(TearDown(output));
    auto& queue = mRig.mData->GetStorage().mMessageOutputQueue[0];
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Front()->mInPool, 0);
    EXPECT_EQ(queue.Front()->mSize, 8193u);
    mRig.mData->timerCallback();
    EXPECT_EQ(std::get<2>(mRig.mController.mEngineData[0]).size(), 8193u);

    mRig.mTable.At(mTable).mDropOutputDataWhenPoolFull = true;
    EngineOutput dropped(1, 8193);
    ASSERT_TRUE(TearDown(dropped));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(TearDownTest, FullOutputQueueHoldsTheLaneUntilTheTimerDrainedIt)
{
    LogCapture log({"parameters"});
    auto& queue = mRig.mData->GetStorage().mParamOutputQueue[0];
    for (int i = 0; i < 4095; ++i)
        queue.Push(ParameterPacket{MakeSlotParamId(0, mGain), 0, 0.0f});
    EngineOutput output;
    output.SetParameters({{1, 0, 0.1f}, {1, 1, 0.2f}, {1, 2, 0.3f}});
    ASSERT_TRUE(TearDown(output));
    EXPECT_TRUE(log.Contains("No more space available in the parameter output queue"));
    EXPECT_TRUE(mRig.mData->IsOutputHeld(0));
    EngineOutput next;
    next.SetParameters({{1, 0, 0.4f}});
    ASSERT_TRUE(TearDown(next));
    EXPECT_EQ(next.mData.mOutputParameterCount, 1) << "left untouched while held";
    // Each tick drains at most 512 values and then lets the lane go again.
    mRig.mData->timerCallback();
    EXPECT_FALSE(mRig.mData->IsOutputHeld(0));
    EXPECT_EQ(mRig.mController.mEngineValues.size(), 512u);
}

TEST_F(TearDownTest, MoreStreamsThanTheLaneHasAreRefused)
{
    LogCapture log({"param"});
    mRig.mData->SetUpFeedbackOutputs(0, 2, 1000.0f);
    std::vector<float> samples(64, 0.5f);
    std::array<float*, 3> sources{samples.data(), samples.data(), samples.data()};
    EngineOutput output;
    output.mData.mFeedbackSources = sources.data();
    output.mData.mFeedbackCount = 3;
    output.mData.mSampleCount = 64;
    ASSERT_TRUE(TearDown(output));
    EXPECT_TRUE(log.Contains("Too many feedback streams in the engine"));
    EXPECT_EQ(mRig.mData->GetFeedbackOutput(0, 0).GetRing()->Available(), 0u);
    output.mData.mFeedbackCount = 2;
    ASSERT_TRUE(TearDown(output));
    EXPECT_EQ(mRig.mData->GetFeedbackOutput(0, 1).GetRing()->Available(), 64u);
    std::vector<float> read(64);
    EXPECT_EQ(mRig.mData->GetFeedbackOutput(0, 1).Read(read.data(), read.size()), 64u);
    EXPECT_EQ(read[63], 0.5f);
}

TEST_F(TearDownTest, OutOfOrderPoolMessageStopsThatSlotForTheTick)
{
    LogCapture log({"message"});
    ProcessDataStorage& storage = mRig.mData->GetStorage();
    MessageBlockPool& pool = storage.mMessagePools[0];
    std::uint8_t* first = pool.Take(10);
    std::uint8_t* second = pool.Take(10);
    DataMessagePacket message;
    message.mIndex = MakeSlotParamId(0, mTable);
    message.mInPool = 1;
    message.mSize = 10;
    message.mData = second; // handed back before the first one
    storage.mMessageOutputQueue[0].Push(message);
    storage.mParamOutputQueue[0].Push(ParameterPacket{MakeSlotParamId(0, mGain), 0, 0.5f});
    mRig.mData->timerCallback();
    EXPECT_TRUE(log.Contains("ProcessDataManager::timerCallback working quit unexpectedly"));
    EXPECT_TRUE(mRig.mController.mEngineValues.empty());
    EXPECT_EQ(storage.mParamOutputQueue[0].Size(), 1u);
    (void)first;
}

TEST_F(TearDownTest, ControllerFailureStillGivesTheBlockBack)
{
    EngineOutput output(2, 10);
    ASSERT_TRUE(TearDown(output));
    int calls = 0;
    mRig.mController.mOnEngineData = [&calls] {
        if (++calls == 1)
            throw std::runtime_error("controller failed");
    };
    mRig.mData->timerCallback();
    mRig.mData->timerCallback();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mRig.mData->GetStorage().mMessagePools[0].GetReadPosition(), 20u);
}

TEST_F(TearDownTest, ConsumedInputDataIsFreedByTheTimer)
{
    auto* block = static_cast<std::uint8_t*>(std::malloc(32));
    std::array<DataMessagePacket, 1> inputs{};
    inputs[0].mIndex = 2;
    inputs[0].mSize = 32;
    inputs[0].mData = block;
    EngineOutput output;
    output.mData.mDataMessages = inputs.data();
    output.mData.mDataMessageCount = 1;
    ASSERT_TRUE(TearDown(output, false));
    EXPECT_EQ(output.mData.mDataMessages, nullptr);
    EXPECT_EQ(mRig.mData->GetStorage().mUsedMessageQueue[0].Size(), 1u);
    mRig.mData->timerCallback();
    EXPECT_TRUE(mRig.mData->GetStorage().mUsedMessageQueue[0].IsEmpty());
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

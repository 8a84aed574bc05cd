#include "ProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// A record as a mixer row hands it over: its own pointer arrays.
struct RowRecord
{
    RowRecord()
    {
        mData.mOutputs = mOutputs.data();
        mData.mInputs = mInputs.data();
        mData.mSideChain = mSideChain.data();
    }
    std::array<float*, 2> mOutputs{};
    std::array<float*, 4> mInputs{};
    std::array<float*, 2> mSideChain{};
    VelbrinProcessData mData{};
};

TEST(ProcessDataSetUp, SetUpReadsTheReservedParametersAndWarnsOnASecondCall)
{
    LogCapture log({"internal"});
    ProcessingRig rig;
    rig.Start();
    EXPECT_TRUE(rig.mData->IsSetUp());
    EXPECT_TRUE(log.Contains("Couldn't find \"MIDI Channel\" reserved param."));
    rig.mData->SetUp(&rig.mController, rig.mManager.get());
    EXPECT_TRUE(log.Contains("second call to this function processDataManager::SetUp should not happen"));
}

TEST(ProcessDataSetUp, FirstInputBusWithoutChannelsMakesTheSecondTheSideChain)
{
    TestProcessorConfig config;
    config.mInputs = 2;
    ProcessingRig rig(4, 1, config);
    rig.Start();
    HostBlock host(64, 2);
    host.Data().inputs[0].numChannels = 0;
    RowRecord row;
    PlugInHandler* handler = rig.mManager->GetHandler(0);
    rig.mData->SetUpAudio(host.Data(), row.mData, handler, {0, 64, true});
    EXPECT_EQ(row.mData.mInputChannelCount, 0u);
    EXPECT_EQ(row.mData.mSideChainCount, 2u);
    EXPECT_EQ(row.mData.mSideChain[0], host.Input(1, 0));
    EXPECT_EQ(row.mData.mOutputs[1], host.Output(1));
    // The next block is in side-chain mode: the first input bus is the side chain.
    rig.mData->SetUpAudio(host.Data(), row.mData, handler, {0, 64, true});
    EXPECT_EQ(row.mData.mInputChannelCount, 0u);
    EXPECT_EQ(row.mData.mSideChainCount, 0u);
}

TEST(ProcessDataSetUp, ProcessorWithoutAudioInputGetsNone)
{
    ProcessingRig rig;
    rig.Start();
    HostBlock host(64, 1);
    RowRecord row;
    rig.mData->SetUpAudio(host.Data(), row.mData, rig.mManager->GetHandler(0), {0, 64, true});
    EXPECT_EQ(row.mData.mInputChannelCount, 0u);
    EXPECT_EQ(row.mData.mInputs, nullptr);
}

TEST(ProcessDataSetUp, WithoutOutputBusOnlyLengthAndStreamsAreSet)
{
    LogCapture log({"process"});
    TestProcessorConfig config;
    config.mFeedbacks = 2;
    ProcessingRig rig(4, 1, config);
    rig.Start();
    HostBlock host(128);
    host.Data().numOutputs = 0;
    RowRecord row;
    float marker = 0.0f;
    row.mOutputs = {&marker, &marker};
    rig.mData->SetUpAudio(host.Data(), row.mData, rig.mManager->GetHandler(0), {0, 128, true});
    EXPECT_TRUE(log.Contains("no output bus ..."));
    EXPECT_EQ(row.mData.mOutputs[0], &marker);
    EXPECT_EQ(row.mData.mSampleCount, 128u);
    EXPECT_EQ(row.mData.mFeedbackCount, 2u);
    EXPECT_EQ(row.mData.mFeedbackSources, rig.mManager->GetHandler(0)->GetStreamBuffers());
}

TEST(ProcessDataSetUp, WindowOffsetsTheChannelsAndSetsTheLength)
{
    ProcessingRig rig;
    rig.Start();
    HostBlock host(5000);
    RowRecord row;
    rig.mData->SetUpAudio(host.Data(), row.mData, rig.mManager->GetHandler(0), {4096, 904, true});
    EXPECT_EQ(row.mData.mOutputs[0], host.Output(0) + 4096);
    EXPECT_EQ(row.mData.mSampleCount, 904u);
}

TEST(ProcessDataSetUp, LaneAboveThreeIsRefused)
{
    LogCapture log({"process"});
    ProcessingRig rig;
    rig.Start();
    HostBlock host(64);
    RowRecord row;
    EXPECT_FALSE(rig.mData->SetUpVelbrinProcessData(host.Data(), row.mData, 4, nullptr, true, {0, 64, true}));
    EXPECT_TRUE(log.Contains(ProcessDataManager::kWrongThreadText));
}

TEST(ProcessDataSetUp, OutputListsPointAtTheLanesLists)
{
    ProcessingRig rig;
    rig.Start();
    RowRecord row;
    std::array<EventOutputList, 4> lists{};
    std::array<EventOutputList*, 4> pointers{&lists[0], &lists[1], &lists[2], &lists[3]};
    row.mData.mEventOutputLists = pointers.data();
    row.mData.mEventOutputListCount = 2;
    lists[0].mCount = 9;
    rig.mData->SetUpOutputLists(row.mData, 2);
    ProcessDataStorage& storage = rig.mData->GetStorage();
    EXPECT_EQ(row.mData.mMidiOutputs, storage.mMidiOutputLists[2].data());
    EXPECT_EQ(row.mData.mMidiInputs, storage.mMidiInputLists[2].data());
    EXPECT_EQ(lists[0].mEvents, storage.mEventOutputLists[2][0].data());
    EXPECT_EQ(lists[0].mCount, 0u);
    EXPECT_EQ(lists[2].mEvents, nullptr);
}

TEST(ProcessDataSetUp, InstrumentChangeFillsTheCachesAndStopsNotesOfOtherSlots)
{
    ProcessingRig rig(4, 2);
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    rig.mTable.AddInternal(FloatDescriptor("VST3_CtrlAllSoundsOff", "P2"));
    rig.mController.mValues[MakeSlotParamId(0, gain)] = 0.7f;
    rig.mController.mValues[MakeSlotParamId(2, gain)] = 0.9f;
    rig.mController.mSlotKeys = {48, 48, 48};
    rig.Start();
    EXPECT_FLOAT_EQ(rig.mData->GetCachedValue(MakeSlotParamId(0, gain)).value_or(-1.0f), 0.7f);
    EXPECT_TRUE(rig.mOutput.mAllNotesOff.empty());
    rig.mData->OnSlotInstrumentChanged(2);
    EXPECT_EQ(rig.mOutput.mAllNotesOff, std::vector<std::uint32_t>{1});
    EXPECT_GE(rig.mOutput.mWakes, 1);
    EXPECT_FLOAT_EQ(rig.mData->GetCachedValue(MakeSlotParamId(2, gain)).value_or(-1.0f), 0.9f);
    EXPECT_FALSE(rig.mData->GetCachedValue(MakeSlotParamId(1, gain)).has_value());
}

TEST(ProcessDataSetUp, InstrumentChangesWhileTheAudioSideWritesTheCaches)
{
    ProcessingRig rig(4);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 64; ++i)
        ids.push_back(MakeSlotParamId(0, rig.AddBound("D" + std::to_string(i), 1)));
    rig.Start();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        float value = 0.0f;
        while (!stop.load())
            for (const std::uint32_t id : ids)
                rig.mData->UpdateValueCache(id, value += 0.001f);
    });
    // The message thread fills the caches anew, for a smaller and a larger instrument.
    TestDescriptors small;
    small.AddHost(FloatDescriptor("Only", "P1"));
    for (int round = 0; round < 200; ++round)
    {
        rig.mController.mDescriptors[48] = round % 2 == 0 ? &small : &rig.mTable;
        rig.mData->OnSlotInstrumentChanged(0);
    }
    stop.store(true);
    audio.join();
    rig.mController.mDescriptors[48] = &rig.mTable;
    rig.mData->OnSlotInstrumentChanged(0);
    EXPECT_TRUE(rig.mData->GetCachedValue(ids.back()).has_value());
}

TEST(ProcessDataSetUp, FeedbackOutputsKeepTheirRingsAtTheSameRate)
{
    ProcessingRig rig;
    rig.Start();
    rig.mData->SetUpFeedbackOutputs(1, 2, 44100.0f);
    EXPECT_EQ(rig.mData->GetFeedbackOutputCount(1), 2u);
    FeedbackSampleRing* ring = rig.mData->GetFeedbackOutput(1, 1).GetRing();
    ASSERT_NE(ring, nullptr);
    rig.mData->SetUpFeedbackOutputs(1, 2, 44100.0f);
    EXPECT_EQ(rig.mData->GetFeedbackOutput(1, 1).GetRing(), ring);
    rig.mData->SetUpFeedbackOutputs(1, 1, 48000.0f);
    EXPECT_EQ(rig.mData->GetFeedbackOutputCount(1), 1u);
    EXPECT_EQ(rig.mData->GetFeedbackOutput(1, 1).GetRing(), nullptr);
    EXPECT_EQ(rig.mData->GetFeedbackOutput(1, 0).GetRing()->FreeRoom(), 9600u);
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// The rig with a mixer; the processors write 1.0 to their outputs.
class MixerTest : public ::testing::Test
{
protected:
    void Build(std::size_t processors, std::initializer_list<std::uint32_t> slots, TestProcessorConfig config = {})
    {
        mRig = std::make_unique<ProcessingRig>(8, processors, config);
        mGain = mRig->AddBound("Gain", 1);
        mRig->mController.mSlotKeys = {48, 48, 48};
        mRig->Start(slots);
        mMixer = std::make_unique<PlugInsMixer>(*mRig->mData, *mRig->mManager);
        mMixer->SetSampleRate(44100.0f, std::nullopt);
        mRig->mFactory->mJournal.Clear();
    }
    std::size_t Blocks() const { return mRig->mFactory->mJournal.Count("ProcessV6"); }

    std::unique_ptr<ProcessingRig> mRig;
    std::unique_ptr<PlugInsMixer> mMixer;
    MixerSlotState mState;
    std::uint32_t mGain = 0;
};

TEST_F(MixerTest, OneSlotRunsTheMainRowWithoutWorkerThread)
{
    Build(1, {0});
    mMixer->SetActive(true);
    EXPECT_TRUE(mMixer->IsActive());
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    HostBlock host(88);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 2u);
    EXPECT_EQ(host.Output(0)[44], 1.0f);
    EXPECT_EQ(host.Output(1)[87], 1.0f);
    EXPECT_EQ(mRig->mManager->mSlotLock[0].load(), 0) << "released at the end of the block";
}

TEST_F(MixerTest, HostBlockAboveTheLargestSizeRunsInPieces)
{
    Build(1, {0});
    HostBlock host(5000);
    host.AddParameter(MakeSlotParamId(0, mGain), 4200, 0.9);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
    // 5000 samples in blocks of 44: 113 whole blocks, the rest waits.
    EXPECT_EQ(Blocks(), 113u);
    for (const int i : {44, 4095, 4096, 4972})
        EXPECT_EQ(host.Output(0)[i], 1.0f) << i;
    const auto& set = mRig->mFactory->mJournal.mSetValues;
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), (std::pair<std::uint32_t, float>{1, 0.9f}));
}

TEST_F(MixerTest, BlockOf4096RunsInOnePass)
{
    Build(1, {0});
    HostBlock host(4096);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 93u);
}

TEST_F(MixerTest, SlotLockedByTheControllerWaitsWhileTheOthersRun)
{
    Build(2, {0, 1, 2});
    mMixer->LockSlot(true, 1);
    HostBlock host(44);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 2u) << "slots 0 and 2";
    mMixer->LockSlot(false, 1);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 5u);
    // Locking slot 0 locks every slot: nothing runs, the block reports it.
    mMixer->LockSlot(true, 0);
    EXPECT_FALSE(mMixer->Process(host.Data(), mState));
    mMixer->LockSlot(false, 0);
    EXPECT_TRUE(mMixer->Process(host.Data(), mState));
}

TEST_F(MixerTest, SwitchingSlotRunsBothProcessorsAndFeedsTheirSumToTheMainSlot)
{
    TestProcessorConfig config;
    config.mInputs = 4;
    Build(2, {0, 1, 2}, config);
    ASSERT_TRUE(mRig->mManager->PutProcessorInstanceInSlot(mRig->mManager->GetRetiredSlot(1), 0, 48));
    mRig->mFactory->mJournal.Clear();
    mState.mSlotMode[1] = 2;
    HostBlock host(88);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    // Slot 0, and slot 1's two processors; slot 2 waits.
    EXPECT_EQ(Blocks(), 6u);
    const auto& inputs = mRig->mFactory->mJournal.mFirstInputs;
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back(), 2.0f) << "row 0's first input pair carries both rows' outputs";
    EXPECT_EQ(mRig->mManager->mSecondaryLock[1].load(), 0);
}

TEST_F(MixerTest, FadeRampsTheOutputDownAndZeroGainSilences)
{
    Build(1, {0});
    HostBlock host(88);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState)); // fill the delay
    mState.mFadeState[0] = 1;
    mState.mFadeGain[0] = 0.5f;
    mState.mFadeRate = {0.1f, 0.2f};
    host.Clear();
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_FLOAT_EQ(host.Output(0)[0], 0.5f);
    EXPECT_FLOAT_EQ(host.Output(0)[1], 0.4f);
    EXPECT_FLOAT_EQ(host.Output(1)[4], 0.1f);
    EXPECT_FLOAT_EQ(host.Output(0)[10], 0.0f);
    mState.mFadeGain[0] = 0.0f;
    host.Clear();
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    for (int i = 0; i < 88; ++i)
        ASSERT_EQ(host.Output(0)[i], 0.0f) << i;
}

TEST_F(MixerTest, LoadIsReportedAfterHalfASecondOfAudio)
{
    Build(1, {0});
    mMixer->SetLoadParameterIndex(static_cast<std::int32_t>(MakeSlotParamId(0, mGain)));
    HostBlock host(4096);
    auto& queue = mRig->mData->GetStorage().mParamOutputQueue[0];
    for (int block = 0; block < 5; ++block)
        ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_TRUE(queue.IsEmpty()) << "20480 samples are less than half a second";
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    ParameterPacket packet;
    ASSERT_TRUE(queue.Pop(packet));
    EXPECT_EQ(packet.mIndex, MakeSlotParamId(0, mGain));
    EXPECT_GT(packet.mValue, 0.0f);
    EXPECT_FLOAT_EQ(packet.mValue, mMixer->GetSmoothedLoad());
}

TEST_F(MixerTest, OfflineBlocksDoNotAdvanceTheReadBackPoll)
{
    Build(1, {0});
    EXPECT_EQ(mMixer->GetPollPeriod(), 1323);
    HostBlock host(2000);
    host.Data().processMode = Steinberg::Vst::kOffline;
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_FALSE(mRig->mManager->TakeNewOutputFlag());
    host.Data().processMode = Steinberg::Vst::kRealtime;
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_TRUE(mRig->mManager->TakeNewOutputFlag());
}

TEST_F(MixerTest, TransportStartResetsTheTakeOverPositions)
{
    Build(1, {0});
    HostBlock host(64);
    host.SetPlaying(true);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_TRUE(mRig->mAssignments.mTransportRunning);
    EXPECT_EQ(mRig->mAssignments.mResets, 1);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(mRig->mAssignments.mResets, 1);
    host.SetPlaying(false);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_FALSE(mRig->mAssignments.mTransportRunning);
}

// Always full.
class FullStatistics : public IPerformanceManager
{
public:
    bool IsRecording() const override { return true; }
    bool PushAudioStatistics(const AudioStatisticsSample& sample) override
    {
        mLast = sample;
        ++mPushes;
        return false;
    }
    AudioStatisticsSample mLast;
    int mPushes = 0;
};

TEST_F(MixerTest, FullStatisticsQueueIsReportedOnce)
{
    Build(1, {0});
    LogCapture log({"process"});
    FullStatistics statistics;
    mMixer->SetPerformanceManager(&statistics);
    HostBlock host(256);
    for (int block = 0; block < 3; ++block)
        ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(statistics.mPushes, 3);
    EXPECT_EQ(log.CountContaining("PlugInsMixer: Statistics queue is full."), 1u);
    EXPECT_EQ(statistics.mLast.mSampleCount, 256);
    EXPECT_FLOAT_EQ(statistics.mLast.mSampleRate, 44100.0f);
    EXPECT_EQ(statistics.mLast.mMicrosecondsPerSample[1], 0.0f);
}

std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

TEST_F(MixerTest, WorkerSlotBRunsTheThirdRowInParallelBlocks)
{
    Build(2, {0, 1, 2});
    mMixer->SetActive(false); // before any start: nothing
    EXPECT_FALSE(mMixer->IsActive());
    mMixer->SetActive(true);
    mMixer->SetActive(true);
    ASSERT_TRUE(mMixer->IsWorkerRunning());
    const auto names = ThreadNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Slot B"), 1);
    mState.mParallelAllowed = true;
    HostBlock host(88);
    for (int block = 0; block < 4; ++block)
        ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 24u);
    EXPECT_EQ(mRig->mFactory->mJournal.mThreads.size(), 2u);
    mMixer->SetActive(false);
    EXPECT_FALSE(mMixer->IsWorkerRunning());
    const auto after = ThreadNames();
    EXPECT_EQ(std::count(after.begin(), after.end(), "Slot B"), 0);
    // Without the worker the third row runs on the calling thread again.
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    EXPECT_EQ(Blocks(), 30u);
}

TEST_F(MixerTest, BlockWithoutAudioHandsParameterChangesToThePrimaryProcessors)
{
    Build(1, {0});
    HostBlock host(0);
    host.AddParameter(MakeSlotParamId(0, mGain), 0, 0.6);
    mMixer->ProcessParametersOnly(host.Data());
    ASSERT_EQ(mRig->mFactory->mJournal.mSetValues.size(), 1u);
    EXPECT_EQ(mRig->mFactory->mJournal.mSetValues[0], (std::pair<std::uint32_t, float>{1, 0.6f}));
    EXPECT_EQ(Blocks(), 0u);
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

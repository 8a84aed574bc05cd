#include "ProcessingTestSupport.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// A processing record over the lane lists, as a mixer row uses it.
struct LaneRecord
{
    VelbrinProcessData mData{};
    std::vector<ParameterPacket> Packets() const
    {
        return {mData.mParameters, mData.mParameters + mData.mParameterCount};
    }
};

bool SetUpParams(ProcessingRig& rig, HostBlock& host, LaneRecord& record, std::uint32_t lane = 0)
{
    record.mData.mParameterCount = 0;
    record.mData.mDataMessageCount = 0;
    return rig.mData->SetUpParams(host.Data().inputParameterChanges, record.mData, lane, {0, host.Data().numSamples, true});
}

TEST(ParameterInput, KeyboardNoteBecomesANoteInEveryLane)
{
    ProcessingRig rig;
    ProcessingParamDescriptor note = FloatDescriptor("KeyboardNote1", "");
    note.mRouting = EngineRouting::NotSent;
    const std::uint32_t first = rig.mTable.AddInternal(note);
    for (int i = 1; i < 128; ++i)
        rig.mTable.AddInternal(note);
    rig.mController.mReserved[{0, "KeyboardNote1"}] = MakeSlotParamId(0, first);
    rig.Start();
    const float half = 0.5f;
    const float zero = 0.0f;
    EXPECT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, first), &half, sizeof(float)));
    EXPECT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, first) + 5, &zero, sizeof(float)));
    for (std::uint32_t lane = 0; lane < kLaneCount; ++lane)
    {
        auto& queue = rig.mData->GetStorage().mMidiInputQueue[lane];
        VelbrinMIDIPacket packet;
        ASSERT_TRUE(queue.Pop(packet)) << lane;
        EXPECT_EQ(packet.mStatus, 0x90);
        EXPECT_EQ(packet.mData1, 0);
        EXPECT_EQ(packet.mData2, 63);
        EXPECT_EQ(packet.mLength, 3u);
        ASSERT_TRUE(queue.Pop(packet)) << lane;
        EXPECT_EQ(packet.mStatus, 0x80);
        EXPECT_EQ(packet.mData1, 5);
        EXPECT_EQ(packet.mData2, 0);
    }
}

TEST(ParameterInput, ValueForTheEngineIsQueuedWhileProcessingElseSetAtOnce)
{
    ProcessingRig rig;
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    rig.Start();
    const float value = 0.25f;
    ASSERT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, gain), &value, sizeof(float)));
    ParameterPacket packet;
    ASSERT_TRUE(rig.mData->GetStorage().mParamInputQueue[0].Pop(packet));
    EXPECT_EQ(packet, (ParameterPacket{1, 0, 0.25f}));
    EXPECT_TRUE(rig.mFactory->mJournal.mSetValues.empty());
    rig.mController.mProcessingActive = false;
    ASSERT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, gain), &value, sizeof(float)));
    ASSERT_EQ(rig.mFactory->mJournal.mSetValues.size(), 1u);
    EXPECT_EQ(rig.mFactory->mJournal.mSetValues[0], (std::pair<std::uint32_t, float>{1, 0.25f}));
}

TEST(ParameterInput, FullQueueDropsTheValueAndLogs)
{
    LogCapture log({"message"});
    ProcessingRig rig;
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    rig.Start();
    const float value = 0.5f;
    for (int i = 0; i < 16384; ++i)
        ASSERT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, gain), &value, sizeof(float)));
    EXPECT_FALSE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, gain), &value, sizeof(float)));
    EXPECT_TRUE(log.Contains(" Push failed in mParamInputQueue for param Gain"));
}

TEST(ParameterInput, UnknownOrIncoherentParametersAreRefused)
{
    LogCapture log({"internal"});
    ProcessingRig rig;
    ProcessingParamDescriptor data = FloatDescriptor("Table", "P2");
    data.mIsData = true;
    data.mMaxDataSize = 4;
    const std::uint32_t table = rig.mTable.AddHost(data);
    rig.Start();
    const float value = 0.5f;
    EXPECT_FALSE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(5, 0), &value, sizeof(float)));
    EXPECT_TRUE(log.Contains("out of range param id 5000000\n[LOG] ## slot_id = 5"));
    EXPECT_FALSE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, 77), &value, sizeof(float)));
    EXPECT_TRUE(log.Contains("message could not be delivered because descriptor does not exist for param"));
    const std::uint8_t bytes[8] = {};
    EXPECT_FALSE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, table), bytes, 8));
    EXPECT_TRUE(log.Contains("message and data size are not coherent for param Table"));
}

TEST(ParameterInput, DataGoesThroughTheMessageQueueIntoTheBlock)
{
    ProcessingRig rig;
    ProcessingParamDescriptor data = FloatDescriptor("Table", "P2");
    data.mIsData = true;
    data.mVariableSize = true;
    const std::uint32_t table = rig.mTable.AddHost(data);
    rig.Start();
    const std::uint8_t bytes[3] = {7, 8, 9};
    ASSERT_TRUE(rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, table), bytes, 3));
    HostBlock host(64);
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    ASSERT_EQ(record.mData.mDataMessageCount, 1u);
    const DataMessagePacket& message = record.mData.mDataMessages[0];
    EXPECT_EQ(message.mIndex, 2u);
    EXPECT_EQ(message.mSize, 3u);
    EXPECT_EQ(std::memcmp(message.mData, bytes, 3), 0);
    EXPECT_NE(message.mData, static_cast<const void*>(bytes));
    rig.mData->RecycleInputMessages(record.mData, 0);
    EXPECT_EQ(rig.mData->GetStorage().mUsedMessageQueue[0].Size(), 1u);
    rig.mData->timerCallback();
    EXPECT_TRUE(rig.mData->GetStorage().mUsedMessageQueue[0].IsEmpty());
}

TEST(ParameterInput, HostChangesFollowTheQueuedOnesWithTheirOffsets)
{
    ProcessingRig rig;
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    const std::uint32_t pan = rig.AddBound("Pan", 2);
    rig.Start();
    const float value = 0.9f;
    rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, pan), &value, sizeof(float));
    HostBlock host(64);
    host.AddParameter(MakeSlotParamId(0, gain), 0, 0.1);
    host.AddParameter(MakeSlotParamId(0, gain), 32, 0.2);
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.Packets(), (std::vector<ParameterPacket>{{2, 0, 0.9f}, {1, 0, 0.1f}, {1, 32, 0.2f}}));
    EXPECT_FLOAT_EQ(rig.mData->GetCachedValue(MakeSlotParamId(0, gain)).value_or(-1.0f), 0.2f);
}

TEST(ParameterInput, AllNotesOffIsSentAsARaiseAndAFall)
{
    ProcessingRig rig;
    const std::uint32_t off = rig.mTable.AddInternal(FloatDescriptor("VST3_CtrlAllNotesOff", "P3"));
    rig.Start();
    HostBlock host(64);
    host.AddParameter(MakeSlotParamId(0, off), 12, 1.0);
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.Packets(), (std::vector<ParameterPacket>{{3, 12, 1.0f}, {3, 12, 0.0f}}));
}

TEST(ParameterInput, NotTransmittedParameterDrivesItsLinkedOneInverted)
{
    ProcessingRig rig;
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    ProcessingParamDescriptor link = FloatDescriptor("Invert", "");
    link.mRouting = EngineRouting::NotSent;
    link.mLinkedParamId = static_cast<std::int32_t>(MakeSlotParamId(0, gain));
    const std::uint32_t invert = rig.mTable.AddHost(link);
    rig.Start();
    HostBlock host(64);
    host.AddParameter(MakeSlotParamId(0, invert), 4, 0.25);
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.Packets(), (std::vector<ParameterPacket>{{1, 4, 0.75f}}));
}

TEST(ParameterInput, MoreChangesThanTheListHoldsKeepTheFirstAndLog)
{
    LogCapture log({"process"});
    ProcessingRig rig(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        rig.AddBound("D" + std::to_string(i), i);
    rig.Start();
    const float value = 0.5f;
    rig.mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, 7), &value, sizeof(float));
    HostBlock host(64);
    for (std::uint32_t i = 0; i < 256; ++i)
        for (std::int32_t offset = 0; offset < 64; ++offset)
            host.AddParameter(MakeSlotParamId(0, i), offset, 0.25);
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.mData.mParameterCount, 16384u);
    EXPECT_EQ(record.mData.mParameters[0], (ParameterPacket{7, 0, 0.5f}));
    EXPECT_TRUE(log.Contains("too many param messages in input, overflow, param D255 ignored"));
}

TEST(ParameterInput, MidiControllerHelperReachesItsAssignedParameter)
{
    ProcessingRig rig;
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    rig.mTable.mFirstHelper = 100;
    IMidiAssignmentSource::CCAssignment assignment;
    assignment.mParamId = static_cast<std::int32_t>(MakeSlotParamId(0, gain));
    assignment.mMin = 0.5f;
    assignment.mMax = 1.0f;
    rig.mAssignments.mAssignments[{1, 1}] = assignment; // controller 1 on channel 1 (from 0)
    rig.Start();
    HostBlock host(64);
    host.AddParameter(100 + 131, 8, 0.5);
    host.AddParameter(100 + 2, 9, 0.5); // a helper without assignment
    LaneRecord record;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.Packets(), (std::vector<ParameterPacket>{{1, 8, 0.75f}}));
    rig.mAssignments.mRefuseTakeOver = true;
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_TRUE(record.Packets().empty());
}

TEST(ParameterInput, ChangeOfAnotherSlotsParameterWaitsInThatSlotsQueue)
{
    ProcessingRig rig(8, 2);
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    rig.mController.mSlotKeys = {48, 48, 0};
    rig.Start({0, 1});
    LaneRecord lane0;
    lane0.mData.mParameters = rig.mData->GetStorage().mParameterLists[0].data();
    ASSERT_TRUE(rig.mData->AddParameterPacketOnAudioEngineQueue(lane0.mData, MakeSlotParamId(1, gain), 0.3f, 5, 0));
    EXPECT_EQ(lane0.mData.mParameterCount, 0u);
    HostBlock host(64);
    LaneRecord lane1;
    ASSERT_TRUE(SetUpParams(rig, host, lane1, 1));
    EXPECT_EQ(lane1.Packets(), (std::vector<ParameterPacket>{{1, 5, 0.3f}}));
}

// Maps the macro onto two targets, one of which the engine does not know.
class TwoTargetMapping : public IParamMappingSource
{
public:
    bool TakeResetRequest() override { return false; }
    void CollectTargets(std::uint32_t, float value, const IEngineValueCache&, MappedValueList& targets) override
    {
        for (const std::uint32_t target : mTargets)
            targets.Add(static_cast<std::int32_t>(target), value * 0.5f);
    }
    std::optional<std::uint32_t> GetRelativeTarget(std::uint32_t) override { return std::nullopt; }
    float GetInitialAccumulatedValue(std::uint32_t) override { return 0.0f; }
    std::vector<std::uint32_t> mTargets;
};

TEST(ParameterInput, MappedTargetsFollowTheirSourceAndUnmadePacketsLeaveNoTrace)
{
    ProcessingRig rig;
    ProcessingParamDescriptor macro = FloatDescriptor("Macro", "P4");
    macro.mMappable = true;
    macro.mMapsHostChanges = true;
    const std::uint32_t source = rig.mTable.AddHost(macro);
    const std::uint32_t gain = rig.AddBound("Gain", 1);
    const std::uint32_t unbound = rig.mTable.AddHost(FloatDescriptor("Unbound", "NotInEngine"));
    const std::uint32_t pan = rig.AddBound("Pan", 2);
    TwoTargetMapping mapping;
    mapping.mTargets = {MakeSlotParamId(0, gain), MakeSlotParamId(0, unbound), MakeSlotParamId(0, pan)};
    rig.mController.mMapping = &mapping;
    rig.Start();
    HostBlock host(64);
    host.AddParameter(MakeSlotParamId(0, source), 0, 0.4);
    host.AddParameter(MakeSlotParamId(0, source), 10, 0.8);
    LaneRecord record;
    LogCapture log({"internal"});
    ASSERT_TRUE(SetUpParams(rig, host, record));
    EXPECT_EQ(record.Packets(), (std::vector<ParameterPacket>{{4, 0, 0.4f},
                                                              {1, 0, 0.2f},
                                                              {1, 10, 0.4f},
                                                              {2, 0, 0.2f},
                                                              {2, 10, 0.4f},
                                                              {4, 10, 0.8f}}));
    EXPECT_FLOAT_EQ(rig.mData->GetCachedValue(MakeSlotParamId(0, pan)).value_or(-1.0f), 0.4f);
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

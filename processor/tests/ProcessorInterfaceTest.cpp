#include "processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace Velbrin::Processor::Testing
{
namespace
{

using namespace QuarvelLayout;

class ProcessorInterface : public ProcessorFixture
{
};

// A handler that records what the processor tells the host.
class RecordingHandler : public IProcessorHandler
{
public:
    void Log(const char*, std::int32_t) noexcept override { ++mLogs; }
    void DumpData(const void*, std::size_t) noexcept override { ++mDumps; }
    int mLogs = 0;
    int mDumps = 0;
};

void ExpectRecord(const Info_V2& info, std::uint32_t parameters, std::uint32_t version)
{
    EXPECT_EQ(info.mParameterNumber, parameters);
    EXPECT_EQ(info.mOutputChannelCount, 2u);
    EXPECT_EQ(info.mInputChannelCount, 0u);
    EXPECT_EQ(info.mAuxBufferCount, 0u);
    EXPECT_EQ(info.mBufferSize, 44u);
    EXPECT_EQ(info.mVersion, version);
}

TEST_F(ProcessorInterface, InitializeFillsAllFourInformationRecords)
{
    IProcessor_V7* processor = Create(false);
    ASSERT_NE(processor, nullptr);

    // Before Initialize the parameter count is 0 everywhere.
    EXPECT_EQ(processor->GetInfo()->mParameterNumber, 0u);
    ExpectRecord(processor->mInfo, 0, 3);
    ExpectRecord(processor->mInfoV3, 0, 4);
    ExpectRecord(processor->mInfoV4, 0, 5);
    ExpectRecord(*processor->mInfoV5, 0, 7);
    EXPECT_EQ(processor->mHandler, nullptr);

    RecordingHandler handler;
    int stage = 0;
    ASSERT_TRUE(processor->Initialize(&handler, &stage, 640));
    ExpectRecord(processor->mInfo, 640, 3);
    ExpectRecord(processor->mInfoV3, 640, 4);
    ExpectRecord(processor->mInfoV4, 640, 5);
    ExpectRecord(*processor->mInfoV5, 640, 7);
    EXPECT_EQ(processor->mInfoV3.mAuxCount2, 0u);
    EXPECT_EQ(processor->mInfoV4.mAuxFlag, 0u);
    EXPECT_EQ(processor->mInfoV5->mAuxCount3, 0u);
    EXPECT_EQ(processor->mHandler, &handler);
    EXPECT_EQ(handler.mLogs + handler.mDumps, 0) << "the library makes no calls on its handler";

    // GetInfo hands out the data of the Info_V5 object, GetInfoV5 the object.
    EXPECT_EQ(processor->GetInfoV5(), processor->mInfoV5);
    EXPECT_EQ(processor->GetInfo(), static_cast<Info*>(processor->mInfoV5));
    EXPECT_EQ(static_cast<Info_V2*>(processor->GetInfo())->mVersion, 7u);
    EXPECT_TRUE(processor->Terminate());
}

TEST_F(ProcessorInterface, HostWritesItsAdjustedInformationBack)
{
    IProcessor_V7* processor = Create();
    Info_V5 copy;
    copy = *processor->GetInfoV5();
    copy.mBufferSize = 128;
    *processor->mInfoV5 = copy;
    EXPECT_EQ(static_cast<Info_V2*>(processor->GetInfo())->mBufferSize, 128u);
    EXPECT_EQ(processor->GetInfoV5()->mParameterNumber, 640u);
}

TEST_F(ProcessorInterface, VersionLatencyBufferSizeAndDefaults)
{
    IProcessor_V7* processor = Create();
    EXPECT_EQ(processor->GetVersion(), 7u);
    EXPECT_EQ(processor->GetParameterCount(), 640u);
    for (const float rate : {8000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f})
        EXPECT_EQ(processor->GetBufferSize(rate), 44u) << rate;
    EXPECT_EQ(processor->GetLatency(), 0u);
    EXPECT_EQ(processor->GetExtraLatency(), 0u);

    VelbrinProcessData block;
    EXPECT_FALSE(processor->Process(&block));
    EXPECT_FALSE(processor->ProcessV3(&block));
    EXPECT_FALSE(processor->ProcessV4(&block));
    EXPECT_TRUE(processor->ProcessV6(&block));
    EXPECT_TRUE(processor->Reserved1());
    EXPECT_TRUE(processor->Reserved2());
    EXPECT_FALSE(processor->Reserved3());
    EXPECT_FALSE(processor->Reserved4());
    EXPECT_TRUE(processor->BeginParameterChanges());
    EXPECT_TRUE(processor->EndParameterChanges());
    EXPECT_TRUE(processor->OnInitialize());
    EXPECT_TRUE(processor->OnTerminate());
    EXPECT_FALSE(processor->QuerySkippedBlock());
    processor->RunSkippedBlock();
    processor->OnEnterCache();
    processor->OnLeaveCache();

    VelbrinMIDIPacket event{0x90, 60, 100, 0, 0, 3};
    EXPECT_TRUE(processor->ProcessEvent(&event));

    char buffer[16] = {};
    std::uint32_t size = sizeof(buffer);
    EXPECT_FALSE(processor->GetParameterData(0, buffer, &size));
    EXPECT_FALSE(processor->SetParameterData(0, buffer, &size));

    DataMessagePacket* records = reinterpret_cast<DataMessagePacket*>(buffer);
    std::uint32_t count = 7;
    EXPECT_TRUE(processor->GetOutputParameterData(&records, &count));
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0u);
    VelbrinMIDIPacket* events = &event;
    count = 7;
    EXPECT_TRUE(processor->GetOutputEvents(&events, &count));
    EXPECT_EQ(events, nullptr);
    EXPECT_EQ(count, 0u);

    // Nothing queued: true, no list, count 0.
    ParameterPacket* packets = reinterpret_cast<ParameterPacket*>(buffer);
    count = 7;
    EXPECT_TRUE(processor->GetOutputParameterPackets(&packets, &count));
    EXPECT_EQ(packets, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(ProcessorInterface, ParameterNamesFollowTheIndexSpace)
{
    IProcessor_V7* processor = Create();
    const struct
    {
        std::uint32_t mIndex;
        const char* mName;
    } cases[] = {
        {0, "Vco1_Coarse_A"},
        {9, "Vco2_Sub_A"},
        {25, "Lfo1_Polarity_A"},
        {33, "Lfo2_Polarity_A"},
        {42, "Lfo3_Polarity_A"},
        {85, "Fx_Reverb_Time_A"},
        {86, "Matrix_ConnectionAmt_0_A"},
        {149, "Matrix_ConnectionAmt_63_A"},
        {150, "Vibrato_Range_A"},
        {151, "Vibrato_Speed_A"},
        {152, "Vco1_Coarse_B"},
        {152 + 11, "AudioMods_Vco2_ToVco1_B"},
        {303, "Vibrato_Speed_B"},
        {304, "Vco1_Coarse_M"},
        {304 + 24, "Steiner_Cutoff_M"},
        {455, "Vibrato_Speed_M"},
        {456, "Vco1_Coarse"},
        {456 + 100, "Matrix_ConnectionAmt_14"},
        {607, "Vibrato_Speed"},
        {608, "Hold"},
        {610, "Aft_Para"},
        {621, "Gate_Length"},
        {622, "Hold_AUTO"},
        {624, "VST3_AfterTouch"},
        {626, "VST3_CtrlModWheel"},
        {627, "VST3_PitchBend"},
        {628, "VST3_CtrlExpression"},
        {635, "Gate_Length_AUTO"},
        {636, "Morph"},
        {637, "PresetLoading"},
        {638, "Instance State"},
        {639, "Panic"},
    };
    for (const auto& expected : cases)
    {
        ParameterInfo info;
        std::memset(info.mName, 'x', sizeof(info.mName)); // the terminator must be written
        std::uint32_t id = 0xDEADu;
        ASSERT_TRUE(processor->GetParameterInfoAndId(expected.mIndex, &id, &info)) << expected.mIndex;
        EXPECT_STREQ(info.mName, expected.mName) << expected.mIndex;
        EXPECT_EQ(id, expected.mIndex);
        // Only the name is written: the host's initial values stay.
        EXPECT_EQ(info.mMinValue, 0.0f);
        EXPECT_EQ(info.mMaxValue, 1.0f);
        EXPECT_EQ(info.mValueCount, 0u);
        EXPECT_EQ(info.mFlags, 1u);
    }
}

TEST_F(ProcessorInterface, EveryNameIsUniqueAndShort)
{
    IProcessor_V7* processor = Create();
    std::set<std::string> names;
    std::size_t longest = 0;
    for (std::uint32_t index = 0; index < 640; ++index)
    {
        ParameterInfo info;
        ASSERT_TRUE(processor->GetParameterInfo(index, &info)) << index;
        const std::string name = info.mName;
        EXPECT_FALSE(name.empty()) << index;
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
        longest = std::max(longest, name.size());
    }
    EXPECT_EQ(names.size(), 640u);
    EXPECT_EQ(longest, 25u);
}

TEST_F(ProcessorInterface, IndicesPastTheSpaceAreRefused)
{
    IProcessor_V7* processor = Create();
    for (const std::uint32_t index : {640u, 641u, 1000u, 0xFFFFFFFFu})
    {
        ParameterInfo info;
        info.mName[0] = 'k';
        std::uint32_t id = 77;
        EXPECT_FALSE(processor->GetParameterInfo(index, &info));
        EXPECT_FALSE(processor->GetParameterInfoAndId(index, &id, &info));
        EXPECT_EQ(id, 77u) << "the identifier stays untouched";
        EXPECT_EQ(info.mName[0], 'k');
        float value = 5.0f;
        EXPECT_FALSE(processor->GetParameterValue(index, &value));
        EXPECT_EQ(value, 5.0f);
    }
}

} // namespace
} // namespace Velbrin::Processor::Testing

// The controller's MIDI side: the host's controller mapping, MIDI learn through the
// reserved parameters, RPN and NRPN values, and program changes.
#include "ControllerFakes.h"
#include "ControllerTestSupport.h"

#include <cstring>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

class MidiAssignmentTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        auto config = std::make_unique<FakeMidiConfig>();
        mMidi = config.get();
        C().SetMidiConfigManager(std::move(config));
        auto output = std::make_unique<FakeOutputMidi>();
        mOutput = output.get();
        C().SetOutputMidiManager(std::move(output));
        mFirstHelper = GetFirstMIDICCHelperVstIndexOf(kMainInstrumentKey);
        const auto learnable = [](const ParamDescriptor& d) { return d.mFlags.test(ParamFlag::kMidiAssignable); };
        mP = FindHostParam(learnable);
        mQ = FindHostParam([&](const ParamDescriptor& d) {
            return learnable(d) && &d != &QuarvelDescriptors().mVstParamDescriptors[mP];
        });
        ASSERT_NE(mQ, kNoParamId);
        mHandler.TakeCalls();
    }

    // The MIDI channel setting at an index (0 all channels, n channel n).
    void SelectChannelIndex(int index)
    {
        C().SetParamValue(2, IdOf("MIDI Channel"), ParamValue((static_cast<float>(index) + 0.5f) / 17.0f));
        ASSERT_EQ(C().GetSelectedMidiChannelIndex(), index);
    }

    FakeMidiConfig* mMidi = nullptr;
    FakeOutputMidi* mOutput = nullptr;
    std::uint32_t mFirstHelper = kNoParamId;
    std::uint32_t mP = kNoParamId;
    std::uint32_t mQ = kNoParamId;
};

} // namespace

TEST_F(MidiAssignmentTest, HostControllersGoToTheHelperOfTheirChannel)
{
    Vst::ParamID id = 0;
    SelectChannelIndex(3);
    ASSERT_EQ(C().getMidiControllerAssignment(0, 2, 7, id), kResultOk);
    EXPECT_EQ(id, mFirstHelper + 267);
    EXPECT_EQ(C().getMidiControllerAssignment(0, 0, 7, id), kResultFalse) << "another channel than the selected one";

    SelectChannelIndex(0);
    EXPECT_EQ(C().getMidiControllerAssignment(0, 16, 7, id), kResultFalse);
    EXPECT_EQ(C().getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
    ASSERT_EQ(C().getMidiControllerAssignment(0, 0, 129, id), kResultOk);
    std::uint32_t table = kNoParamId;
    if (GetMidiControllerAssignment(kMainInstrumentKey, 129, table) == kMidiAssignmentFound)
        EXPECT_EQ(id, table);
    else
        EXPECT_EQ(id, mFirstHelper + 129);
    // Another bus than the first only knows the helpers.
    ASSERT_EQ(C().getMidiControllerAssignment(1, 15, 1, id), kResultOk);
    EXPECT_EQ(id, mFirstHelper + 15 * 130 + 1);
}

TEST_F(MidiAssignmentTest, LearningTakesTheControllerFromItsPreviousParameter)
{
    RecordingAssignmentListener listener;
    C().AddMidiAssignmentListener(&listener);
    mMidi->Assign(20, 0, mQ);
    C().SetMidiAssignModeOn(true);
    EXPECT_TRUE(C().IsMidiAssignModeOn());
    C().SetMidiLearnSelection(mP, false);
    EXPECT_EQ(C().GetMidiLearnSelection(), mP);
    ASSERT_EQ(listener.mEvents.size(), 1u);
    EXPECT_EQ(listener.mEvents[0], "selection " + std::to_string(mP));

    ASSERT_EQ(C().setParamNormalized(mFirstHelper + 20, 0.5), kResultOk);
    EXPECT_EQ(mMidi->GetParamAssignedToController(20, 0, false), mP);
    EXPECT_TRUE(mMidi->GetAssignmentsOfParam(mQ).empty());

    // The last change is announced as a 24-byte record.
    const auto record = C().GetParamData(IdOf("ParamIdMidiAssignmentChanged"));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->second, 24u);
    std::int32_t fields[3];
    float range[2];
    std::memcpy(fields, record->first, sizeof fields);
    std::memcpy(range, static_cast<const char*>(record->first) + 12, sizeof range);
    EXPECT_EQ(fields[0], static_cast<std::int32_t>(mP));
    EXPECT_EQ(fields[1], 20);
    EXPECT_EQ(fields[2], 0);
    EXPECT_FLOAT_EQ(range[0], 0.0f);
    EXPECT_FLOAT_EQ(range[1], 1.0f);
    const auto restarts = HostCalls("restartComponent");
    ASSERT_FALSE(restarts.empty());
    EXPECT_EQ(restarts.back().flags, Vst::kMidiCCAssignmentChanged);

    // Learning the same controller again changes nothing.
    const int marks = mMidi->mModifiedMarks;
    C().setParamNormalized(mFirstHelper + 20, 0.6);
    EXPECT_EQ(mMidi->mModifiedMarks, marks);
    C().RemoveMidiAssignmentListener(&listener);
}

TEST_F(MidiAssignmentTest, SelectingParametersDrivesMidiLearn)
{
    // A select with toggle switches learn on and selects the parameter.
    C().SetLastSelectedParameterId(mP, false, true, 0);
    EXPECT_TRUE(C().IsMidiAssignModeOn());
    EXPECT_EQ(C().GetMidiLearnSelection(), mP);
    // Selecting "MIDI Assign" itself while learning clears the selection.
    C().SetLastSelectedParameterId(IdOf("MIDI Assign"), false, false, 0);
    EXPECT_EQ(C().GetMidiLearnSelection(), kNoParamId);
    // A deselect removes the parameter's assignment.
    mMidi->Assign(21, 0, mP);
    C().SetLastSelectedParameterId(mP, true, false, 0);
    EXPECT_TRUE(mMidi->GetAssignmentsOfParam(mP).empty());
    C().SetLastSelectedParameterId(mP, true, true, 0);
    EXPECT_FALSE(C().IsMidiAssignModeOn());
}

TEST_F(MidiAssignmentTest, InternalParametersCannotBeLearned)
{
    ParamDescriptor& descriptor = const_cast<ParamDescriptor&>(C().GetParamDescriptor(IdOf("MIDI Channel")));
    descriptor.mFlags.set(ParamFlag::kMidiAssignable);
    LogCapture log("midi error\n");
    C().SetMidiAssignModeOn(true);
    C().SetLastSelectedParameterId(IdOf("MIDI Channel"), false, false, 0);
    descriptor.mFlags.reset(ParamFlag::kMidiAssignable);
    EXPECT_TRUE(log.Contains("SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a "
                             "internal parameter MIDI Channel"));
    EXPECT_EQ(C().GetMidiLearnSelection(), kNoParamId);
}

TEST_F(MidiAssignmentTest, AssignmentChangesReachTheirListeners)
{
    RecordingAssignmentListener listener;
    C().AddMidiAssignmentListener(&listener);
    C().SetAssignmentRange(0.25f, 0.5f, 30, 1, false);
    const auto& assignment = mMidi->mAssignments[0][FakeMidiConfig::Key(30, 1)];
    EXPECT_FLOAT_EQ(assignment.mMinimum, 32.0f);
    EXPECT_FLOAT_EQ(assignment.mMaximum, 64.0f);
    C().NotifyAssignmentChanged(30, mP, 1, 0.25f, 0.5f, false);
    C().NotifyAssignmentsReset();
    EXPECT_EQ(listener.mEvents,
              (std::vector<std::string>{"range 30", "assignment 30 " + std::to_string(mP), "all"}));
    EXPECT_EQ(mOutput->mUpdated, (std::vector<std::uint32_t>{mP, kNoParamId}));

    C().SetMidiLearnSelection(mP, false);
    C().DeleteMIDIConfig("Mine");
    EXPECT_EQ(C().GetMidiLearnSelection(), kNoParamId);
    EXPECT_EQ(mMidi->mDeleted, (std::vector<std::string>{"Mine"}));
    C().RemoveMidiAssignmentListener(&listener);
}

TEST_F(MidiAssignmentTest, RpnValuesByControllerKind)
{
    const std::uint32_t pitch = IdOf("MPE_PitchBend_0"); // mapped over -1 to 1
    mMidi->mNrpn[7] = pitch;
    std::uint32_t id = 0;
    float value = 0.0f;
    mOutput->mIndex = 0;
    ASSERT_TRUE(C().HandleRPNMessage(id, value, {7, 8191, true, 0}));
    EXPECT_EQ(id, pitch);
    EXPECT_NEAR(value, (8191.0f / 8192.0f + 1.0f) / 2.0f, 1e-6f);
    ASSERT_TRUE(C().HandleRPNMessage(id, value, {7, 8192, true, 0}));
    EXPECT_NEAR(value, 0.0f, 1e-6f) << "8192 stands for -1";
    EXPECT_FALSE(C().HandleRPNMessage(id, value, {7, 0x4000, true, 0}));
    mOutput->mIndex = 1;
    ASSERT_TRUE(C().HandleRPNMessage(id, value, {7, 16383, true, 0}));
    EXPECT_FLOAT_EQ(value, 1.0f);
    mOutput->mIndex = 2;
    EXPECT_FALSE(C().HandleRPNMessage(id, value, {7, 100, true, 0}));
    EXPECT_FALSE(C().HandleRPNMessage(id, value, {8, 100, true, 0})) << "no parameter for the number";
}

TEST_F(MidiAssignmentTest, ProgramChangesFollowTheSelectedChannel)
{
    const std::uint32_t channel5 = IdOf("VST_ProgramChange_0") + 5;
    SelectChannelIndex(2);
    EXPECT_FALSE(C().HandleProgramChange(channel5, 0.5, C().GetSelectedMidiChannelIndex()));
    EXPECT_TRUE(C().HandleProgramChange(channel5, 0.5, 6));
    EXPECT_TRUE(C().HandleProgramChange(channel5, 0.5, 0));
    EXPECT_FALSE(C().HandleProgramChange(mP, 0.5, 0)) << "not a program-change parameter";
    // On the host's road, a refused program change is an ordinary parameter.
    EXPECT_EQ(C().setParamNormalized(channel5, 1.0), kResultOk);
    EXPECT_DOUBLE_EQ(C().getParamNormalized(channel5), 1.0);
}

// The road of a parameter change: sources, checks, listeners, host reports, the host's
// setParamNormalized with its MIDI-controller helpers, and changes from other threads.
#include "ControllerFakes.h"
#include "ControllerTestSupport.h"

#include "wrapperlib/src/Midi/MidiRPN.h"
#include "wrapperlib/src/VST3/HostDetection.h"

#include <thread>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

class ParameterChangesTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        mContinuous = FindHostParam([](const ParamDescriptor& d) {
            return d.GetNbItems() == 0 && d.mFlags.test(ParamFlag::kSavedInPreset);
        });
        ASSERT_NE(mContinuous, kNoParamId);
        mFirstHelper = GetFirstMIDICCHelperVstIndexOf(kMainInstrumentKey);
        ASSERT_NE(mFirstHelper, kNoParamId);
        mHandler.TakeCalls();
    }

    std::uint32_t mContinuous = kNoParamId;
    std::uint32_t mFirstHelper = kNoParamId;
};

} // namespace

TEST_F(ParameterChangesTest, HostValuesOutsideTheRangeAreRefused)
{
    EXPECT_EQ(C().setParamNormalized(mContinuous, -1.0), kResultOk);
    EXPECT_EQ(C().setParamNormalized(mContinuous, -0.5), kResultFalse);
    EXPECT_EQ(C().setParamNormalized(mContinuous, 1.0001), kResultFalse);
    EXPECT_FLOAT_EQ(Value(mContinuous), QuarvelDescriptors().mVstParamDescriptors[mContinuous].GetDefaultFloat());
    EXPECT_EQ(C().setParamNormalized(mContinuous, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(Value(mContinuous), 0.3f);
    EXPECT_DOUBLE_EQ(C().getParamNormalized(mContinuous), static_cast<double>(0.3f));
    EXPECT_EQ(C().getParamNormalized(kNoParamId), 0.0);
}

TEST_F(ParameterChangesTest, GuiChangesAreReportedAndHostChangesAreNot)
{
    C().SetParamValue(12, mContinuous, ParamValue(0.6f));
    const auto edits = HostCalls("performEdit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].id, mContinuous);
    EXPECT_DOUBLE_EQ(edits[0].value, static_cast<double>(0.6f));

    ASSERT_EQ(C().setParamNormalized(mContinuous, 0.2), kResultOk);
    EXPECT_TRUE(HostCalls("performEdit").empty());
    EXPECT_EQ(C().GetParamIdAutomation(), kNoParamId) << "the marker clears after the host's change";

    // Source 10 is one edit bracketed for the host.
    C().SetParamValue(10, mContinuous, ParamValue(0.7f));
    const auto calls = mHandler.TakeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "beginEdit");
    EXPECT_EQ(calls[1].kind, "performEdit");
    EXPECT_EQ(calls[2].kind, "endEdit");
}

TEST_F(ParameterChangesTest, SourcesDecideStoringAndNotifying)
{
    RecordingListener listener;
    C().RegisterController(mContinuous, &listener);
    const float before = Value(mContinuous);

    // Source 6 shows a value without storing it, and answers false.
    EXPECT_FALSE(C().SetParamValue(6, mContinuous, ParamValue(0.9f)));
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, 6);
    EXPECT_FLOAT_EQ(Value(mContinuous), before);

    // Sources 1 and 4 store without telling anyone.
    EXPECT_TRUE(C().SetParamValue(1, mContinuous, ParamValue(0.1f)));
    EXPECT_TRUE(C().SetParamValue(4, mContinuous, ParamValue(0.2f)));
    EXPECT_EQ(listener.mHeard.size(), 1u);
    EXPECT_FLOAT_EQ(Value(mContinuous), 0.2f);

    EXPECT_TRUE(C().SetParamValue(2, mContinuous, ParamValue(0.3f)));
    EXPECT_EQ(listener.mHeard.size(), 2u);
    EXPECT_EQ(HostCalls("performEdit").size(), 1u) << "programmatic changes reach the host";

    // The same value again through the if-changed road does nothing.
    EXPECT_TRUE(C().SetParamValueIfChanged(2, mContinuous, ParamValue(0.3f)));
    EXPECT_EQ(listener.mHeard.size(), 2u);
    EXPECT_FALSE(C().SetParamValueIfChanged(2, mContinuous, ParamValue(nullptr, 4)));
    C().UnregisterController(mContinuous, &listener);
}

TEST_F(ParameterChangesTest, ValuesThatDoNotFitTheDescriptorAreRefused)
{
    const std::uint32_t data = IdOf("MidiControllerName"); // 32 bytes, fixed size
    std::vector<std::uint8_t> tooLong(33, 'x');
    EXPECT_FALSE(C().SetParamValue(2, data, ParamValue(tooLong.data(), tooLong.size())));
    EXPECT_FALSE(C().SetParamValue(2, data, ParamValue(0.5f))) << "a number for a data parameter";
    EXPECT_FALSE(C().SetParamValue(2, mContinuous, ParamValue(nullptr, 4))) << "data for a number";
    EXPECT_FLOAT_EQ(Value(mContinuous), QuarvelDescriptors().mVstParamDescriptors[mContinuous].GetDefaultFloat());
    const char name[] = "Borvik 61";
    EXPECT_TRUE(C().SetParamValue(2, data, ParamValue(name, sizeof name)));
    EXPECT_FALSE(C().SetParamValue(2, 3'000'000u, ParamValue(0.5f))) << "no such slot";
    EXPECT_FALSE(C().SetParamValue(2, 0x80000000u + 999'999u, ParamValue(0.5f))) << "no such parameter";
}

TEST_F(ParameterChangesTest, MidiChannelChangesSilenceTheInstrument)
{
    RecordingListener listener;
    const std::uint32_t soundsOff = IdOf("VST3_CtrlAllSoundsOff");
    C().RegisterController(soundsOff, &listener);
    C().SetParamValue(12, IdOf("MIDI Channel"), ParamValue(0.25f));
    ASSERT_EQ(listener.mHeard.size(), 2u);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue.GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(listener.mHeard[1].mValue.GetFloat(), 0.0f);
    C().SetParamValue(4, IdOf("MIDI Channel"), ParamValue(0.5f));
    EXPECT_EQ(listener.mHeard.size(), 2u) << "not from a preset load";
    C().UnregisterController(soundsOff, &listener);
    C().SetParamValue(2, IdOf("MIDI Channel"), ParamValue(0.0f));
}

TEST_F(ParameterChangesTest, ProToolsKeepsOtherEditsOutOfTheHostsAutomation)
{
    C().SetHostType(HostType::kProTools);
    const std::uint32_t other = FindHostParam([this](const ParamDescriptor& d) {
        return d.GetNbItems() == 0 && &d != &QuarvelDescriptors().mVstParamDescriptors[mContinuous];
    });
    // While the host automates one parameter, a listener changes another.
    class Follower : public IParamListener {
    public:
        Follower(BaseController& controller, std::uint32_t other) : mController(controller), mOther(other) {}
        void ParamChangedNotification(std::uint32_t, const ParamValue& value, int) override
        {
            mController.SetParamValue(12, mOther, value);
        }
        BaseController& mController;
        std::uint32_t mOther;
    } follower(C(), other);
    C().RegisterController(mContinuous, &follower);
    LogCapture log("parameters warning\n");
    ASSERT_EQ(C().setParamNormalized(mContinuous, 0.4), kResultOk);
    EXPECT_TRUE(HostCalls("performEdit").empty());
    EXPECT_TRUE(log.Contains("dont performEdit " + std::to_string(other)));
    EXPECT_FLOAT_EQ(Value(other), 0.4f);
    C().UnregisterController(mContinuous, &follower);
}

TEST_F(ParameterChangesTest, ChangesFromOtherThreadsRunOnTheMessageThreadInOrder)
{
    RecordingListener listener;
    C().RegisterController(mContinuous, &listener);
    std::thread worker([this] {
        EXPECT_TRUE(C().SetParamValue(12, mContinuous, ParamValue(0.11f)));
        EXPECT_TRUE(C().SetParamValue(12, mContinuous, ParamValue(0.22f)));
    });
    worker.join();
    EXPECT_TRUE(listener.mHeard.empty()) << "nothing happens before the message thread runs";
    PumpMessages();
    ASSERT_EQ(listener.mHeard.size(), 2u);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue.GetFloat(), 0.11f);
    EXPECT_FLOAT_EQ(listener.mHeard[1].mValue.GetFloat(), 0.22f);
    C().UnregisterController(mContinuous, &listener);
}

TEST_F(ParameterChangesTest, MidiHelperTagsNameChannelAndController)
{
    LogCapture log("midi info\n");
    // h + 131: controller 1 on channel 1 (both counted from 0).
    EXPECT_EQ(C().setParamNormalized(mFirstHelper + 131, 0.5), kResultOk);
    EXPECT_TRUE(log.Contains("MidiAssignment Parameter: midi cc 1 chan 1 val 0.5"));
    EXPECT_TRUE(log.Contains(" Param midi " + std::to_string(mFirstHelper + 131) + " not assigned"));
    EXPECT_DOUBLE_EQ(C().getParamNormalized(mFirstHelper + 131), 0.5);
    // h + 2079: pitch bend (129) on channel 15; h + 2080 is past the helpers.
    EXPECT_EQ(C().setParamNormalized(mFirstHelper + 2079, 0.25), kResultOk);
    EXPECT_TRUE(log.Contains("midi cc 129 chan 15 val 0.25"));
    C().setParamNormalized(mFirstHelper + 2080, 0.25);
    EXPECT_FALSE(log.Contains("chan 16"));
}

TEST_F(ParameterChangesTest, AssignedControllersSetTheirParameters)
{
    auto config = std::make_unique<FakeMidiConfig>();
    FakeMidiConfig& midi = *config;
    C().SetMidiConfigManager(std::move(config));
    const std::uint32_t tag = mFirstHelper + 2 * 130 + 20; // controller 20, channel 2

    // Absolute: scaled into the assignment's range.
    midi.Assign(20, 2, mContinuous, false, 3, 0.0f, 63.5f);
    ASSERT_EQ(C().setParamNormalized(tag, 1.0), kResultOk);
    EXPECT_FLOAT_EQ(Value(mContinuous), 0.5f);

    // Relative: 64/127 leaves it, 1.0 adds 63/127 of the range, clamped to the maximum.
    midi.Assign(20, 2, mContinuous, true, 3, 0.0f, 127.0f);
    C().SetParamValue(2, mContinuous, ParamValue(0.5f));
    ASSERT_EQ(C().setParamNormalized(tag, 64.0 / 127.0), kResultOk);
    EXPECT_NEAR(Value(mContinuous), 0.5f, 1e-6f);
    ASSERT_EQ(C().setParamNormalized(tag, 1.0), kResultOk);
    EXPECT_NEAR(Value(mContinuous), 0.5f + 63.0f / 127.0f, 1e-5f);
    ASSERT_EQ(C().setParamNormalized(tag, 1.0), kResultOk);
    EXPECT_FLOAT_EQ(Value(mContinuous), 1.0f);

    // Take-over refusing: the controller's position is shown (source 6), the value stays.
    midi.Assign(20, 2, mContinuous, false, 1, 0.0f, 127.0f);
    midi.mTakeOverFollows = false;
    RecordingListener listener;
    C().RegisterController(mContinuous, &listener);
    ASSERT_EQ(C().setParamNormalized(tag, 0.25), kResultOk);
    EXPECT_FLOAT_EQ(Value(mContinuous), 1.0f);
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, 6);
    C().UnregisterController(mContinuous, &listener);
}

TEST_F(ParameterChangesTest, NrpnMessagesAssembleIntoOneChange)
{
    auto config = std::make_unique<FakeMidiConfig>();
    config->mNrpn[5] = mContinuous;
    C().SetMidiConfigManager(std::move(config));
    auto output = std::make_unique<FakeOutputMidi>();
    output->mIndex = 1;
    C().SetOutputMidiManager(std::move(output));
    RecordingListener listener;
    C().RegisterController(mContinuous, &listener);
    const auto cc = [this](int controller, int channel, int value) {
        return C().setParamNormalized(mFirstHelper + static_cast<std::uint32_t>(channel * 130 + controller),
                                      value / 127.0);
    };
    cc(99, 0, 0);
    cc(98, 0, 5);
    cc(6, 0, 0);
    EXPECT_TRUE(listener.mHeard.empty());
    EXPECT_EQ(cc(38, 0, 64), kResultOk);
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, 11);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue.GetFloat(), 64.0f / 16383.0f);
    C().UnregisterController(mContinuous, &listener);
}

TEST(MidiRPNAssembler, CompleteMessagesComeOnce)
{
    MidiRPN rpn;
    EXPECT_EQ(rpn.GetLastParameter(), -1);
    EXPECT_FALSE(rpn.Feed(0, 99, 0));
    EXPECT_FALSE(rpn.Feed(0, 98, 5));
    EXPECT_FALSE(rpn.Feed(0, 6, 0));
    const auto message = rpn.Feed(0, 38, 64);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (MidiRPN::Message{5, 64, true, 0}));
    EXPECT_FALSE(rpn.Feed(0, 38, 64)) << "handed over once";
    EXPECT_EQ(rpn.GetCount(), 1u);

    // A channel change after the parameter bytes starts the data bytes over.
    EXPECT_FALSE(rpn.Feed(0, 101, 1));
    EXPECT_FALSE(rpn.Feed(0, 100, 2));
    EXPECT_FALSE(rpn.Feed(0, 6, 3));
    EXPECT_FALSE(rpn.Feed(1, 38, 4)) << "the data MSB stayed on channel 0";
    EXPECT_FALSE(rpn.Feed(1, 6, 3));
    const auto rpnMessage = rpn.Feed(1, 38, 4);
    ASSERT_TRUE(rpnMessage);
    EXPECT_EQ(*rpnMessage, (MidiRPN::Message{(1u << 7) | 2u, (3u << 7) | 4u, false, 1}));
    EXPECT_EQ(rpn.GetLastParameter(), static_cast<std::int32_t>((1u << 7) | 2u));
}

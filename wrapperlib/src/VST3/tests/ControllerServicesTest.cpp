// Units and program lists, encoder steps, the processing face (bus arrangements,
// set-up, blocks and the output safety clip) and the message listener's kinds.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "tools/qvhost/HostEventList.h"
#include "tools/qvhost/HostParameterChanges.h"

#include "public.sdk/source/common/memorystream.h"

#include <array>
#include <cmath>
#include <limits>
#include <utf8.h>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

std::string Utf8(const Vst::String128 text)
{
    std::u16string wide(reinterpret_cast<const char16_t*>(text));
    std::string out;
    utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(out));
    return out;
}

} // namespace

TEST_F(ControllerTest, UnitsGiveEachMidiChannelItsProgramList)
{
    Vst::UnitInfo info{};
    ASSERT_EQ(C().getUnitInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(Utf8(info.name), "Root");
    EXPECT_EQ(info.parentUnitId, Vst::kNoParentUnitId);
    ASSERT_EQ(C().getUnitInfo(12, info), kResultOk);
    EXPECT_EQ(info.id, 12);
    EXPECT_EQ(Utf8(info.name), "Program Ch12");
    EXPECT_EQ(info.programListId, 11);

    ASSERT_EQ(C().getProgramListCount(), 16);
    Vst::ProgramListInfo list{};
    ASSERT_EQ(C().getProgramListInfo(11, list), kResultOk);
    EXPECT_EQ(Utf8(list.name), "ProgramList Ch12");
    EXPECT_EQ(list.programCount, 128);
    Vst::String128 program{};
    ASSERT_EQ(C().getProgramName(11, 99, program), kResultOk);
    EXPECT_EQ(Utf8(program), "ProgramChange 100");

    // The program-change parameter of channel 3 sits in its unit; groups follow from 17.
    Vst::ParameterInfo parameter{};
    ASSERT_EQ(C().getParameterInfo(static_cast<int32>(IdOf("VST_ProgramChange_0") + 2), parameter), kResultOk);
    EXPECT_EQ(parameter.unitId, 3);
    ASSERT_GT(C().getUnitCount(), 17);
    ASSERT_EQ(C().getUnitInfo(17, info), kResultOk);
    EXPECT_EQ(info.id, 17);
    EXPECT_EQ(info.parentUnitId, 0);
    ASSERT_EQ(C().getParameterInfo(0, parameter), kResultOk);
    EXPECT_GE(parameter.unitId, 17);

    Vst::UnitID unit = -1;
    EXPECT_EQ(C().getUnitByBus(Vst::kEvent, Vst::kInput, 0, 15, unit), kResultTrue);
    EXPECT_EQ(unit, 16);
    EXPECT_EQ(C().getUnitByBus(Vst::kEvent, Vst::kInput, 0, 16, unit), kResultFalse);
    EXPECT_EQ(C().getUnitByBus(Vst::kAudio, Vst::kOutput, 0, 0, unit), kResultFalse);
}

TEST_F(ControllerTest, EncoderStepsMoveAtLeastOneItem)
{
    // A list of n items steps by at least 1/n; a plain parameter by steps / 127.
    const std::uint32_t listed = FindHostParam([](const ParamDescriptor& d) {
        return d.GetNbItems() >= 3 && d.GetNbItems() < 20;
    });
    const std::uint32_t plain = FindHostParam([](const ParamDescriptor& d) { return d.GetNbItems() == 0; });
    ASSERT_NE(listed, kNoParamId);
    const float item = 1.0f / static_cast<float>(QuarvelDescriptors().mVstParamDescriptors[listed].GetNbItems());
    C().SetParamValue(2, listed, ParamValue(0.0f));
    C().StepParamValue(listed, {1, 0.0f});
    EXPECT_FLOAT_EQ(Value(listed), item) << "one item, not 1/127";
    C().StepParamValue(listed, {40, 0.0f});
    EXPECT_FLOAT_EQ(Value(listed), item + 40.0f / 127.0f) << "more than one item";
    C().StepParamValue(listed, {0, 0.0f});
    EXPECT_FLOAT_EQ(Value(listed), 40.0f / 127.0f) << "no step on a list moves down one item";
    C().StepParamValue(listed, {-100, 0.0f});
    EXPECT_FLOAT_EQ(Value(listed), 0.0f);

    C().SetParamValue(2, plain, ParamValue(0.5f));
    C().StepParamValue(plain, {3, 0.5f});
    EXPECT_FLOAT_EQ(Value(plain), 0.5f + 3.5f / 127.0f);
    C().StepParamValue(plain, {127, 0.0f});
    EXPECT_FLOAT_EQ(Value(plain), 1.0f);
    C().StepParamValue(kNoParamId, {1, 0.0f});
}

TEST(OutputSoftClip, BendsAboveEightDecibelsTowardsTwelve)
{
    EXPECT_FLOAT_EQ(BaseController::SoftClipSample(3.0f), 2.9594579f);
    EXPECT_FLOAT_EQ(BaseController::SoftClipSample(-3.0f), -2.9594579f);
    EXPECT_FLOAT_EQ(BaseController::SoftClipSample(6.0f), 3.9810717f);
    EXPECT_FLOAT_EQ(BaseController::SoftClipSample(-6.0f), -3.9810717f);
    EXPECT_EQ(BaseController::SoftClipSample(2.0f), 2.0f);
    EXPECT_EQ(BaseController::SoftClipSample(-0.5f), -0.5f);
    EXPECT_TRUE(std::isnan(BaseController::SoftClipSample(std::numeric_limits<float>::quiet_NaN())));
    // The curve meets the straight line at the knee and the ceiling at its end.
    EXPECT_NEAR(BaseController::SoftClipSample(2.5118864f + 1e-4f), 2.5118864f + 1e-4f, 1e-3f);
    EXPECT_NEAR(BaseController::SoftClipSample(5.4502573f - 1e-4f), 3.9810717f, 1e-3f);
}

TEST_F(ControllerTest, OnlyStereoArrangementsAreAccepted)
{
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    EXPECT_EQ(C().setBusArrangements(nullptr, 0, &stereo, 1), kResultOk);
    EXPECT_EQ(C().setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
    EXPECT_EQ(C().setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
    Vst::SpeakerArrangement none = 0;
    EXPECT_EQ(C().setBusArrangements(&none, 1, &stereo, 1), kResultFalse);
}

TEST_F(ControllerTest, BlocksAreSilentAndClippedAndParameterOnlyBlocksPass)
{
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, 48000.0};
    ASSERT_EQ(C().setupProcessing(setup), kResultOk);
    ASSERT_EQ(C().setActive(true), kResultOk);
    std::array<std::vector<float>, 2> channels{std::vector<float>(64, 0.5f), std::vector<float>(64, 0.5f)};
    std::array<float*, 2> pointers{channels[0].data(), channels[1].data()};
    Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = pointers.data();
    Velbrin::QvHost::HostParameterChanges changes(4, 4);
    int32 index = 0;
    changes.addParameterData(0, index)->addPoint(0, 0.3, index);
    Vst::ProcessData data{};
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = 64;
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(C().process(data), kResultOk);
    for (const auto& channel : channels)
        EXPECT_EQ(channel, std::vector<float>(64, 0.0f));
    data.numSamples = 0;
    EXPECT_EQ(C().process(data), kResultOk);
    data.numOutputs = 0;
    data.outputs = nullptr;
    EXPECT_EQ(C().process(data), kResultOk);
    EXPECT_EQ(C().setActive(false), kResultOk);
}

TEST_F(ControllerTest, RatesAboveTheLimitAreClampedWithAWarning)
{
    LogCapture log("init warning\n");
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, 768000.0};
    EXPECT_EQ(C().setupProcessing(setup), kResultOk);
    EXPECT_TRUE(log.Contains("above 384000 Hz"));
    Vst::ProcessSetup doubles{Vst::kRealtime, Vst::kSample64, 256, 48000.0};
    EXPECT_EQ(C().setupProcessing(doubles), kResultFalse);
}

TEST_F(ControllerTest, MessageKindsReachTheirOperations)
{
    const std::uint32_t id = FindHostParam([](const ParamDescriptor& d) { return d.GetNbItems() == 0; });
    RecordingListener listener;
    C().RegisterController(id, &listener);
    BaseControllerMessageListener& messages = *C().GetMessageListener();
    using Message = BaseControllerMessageListener::PostMessageToMessageQueue;
    messages.Deliver(Message(BaseControllerMessageListener::kSetParamValue, 12, id, ParamValue(0.3f)));
    messages.Deliver(Message(BaseControllerMessageListener::kSetParamValueIfChanged, 12, id, ParamValue(0.3f)));
    ASSERT_EQ(listener.mHeard.size(), 1u);

    // Kind 3 announces the parameters of every slot that awaits it, with the given source.
    listener.mHeard.clear();
    C().PostControllerMessage(BaseControllerMessageListener::kNotifySlotParams, 7, 0.0f);
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, 7);
    EXPECT_FLOAT_EQ(listener.mHeard[0].mValue.GetFloat(), 0.3f);

    // Posted messages run in order once the message thread turns.
    listener.mHeard.clear();
    messages.Post(BaseControllerMessageListener::kSetParamValue, 12, id, ParamValue(0.4f));
    messages.Post(BaseControllerMessageListener::kSetParamValue, 12, id, ParamValue(0.6f));
    EXPECT_TRUE(listener.mHeard.empty());
    PumpMessages();
    ASSERT_EQ(listener.mHeard.size(), 2u);
    EXPECT_FLOAT_EQ(listener.mHeard[1].mValue.GetFloat(), 0.6f);
    C().UnregisterController(id, &listener);
    EXPECT_EQ(C().openAboutBox(true), kResultOk);
    EXPECT_EQ(C().openAboutBox(false), kResultOk);
}

TEST_F(ControllerTest, NksHostsReceiveThePageLayout)
{
    EXPECT_EQ(C().RequestMetadata(nullptr), 1);
    Steinberg::MemoryStream stream;
    EXPECT_EQ(C().RequestMetadata(&stream), 0);
    EXPECT_GT(stream.getSize(), 0);
    FUnknownPtr<nks::INKSMetadataPlugin> metadata(static_cast<Vst::IEditController*>(&C()));
    EXPECT_TRUE(metadata);
    FUnknownPtr<Vst::IMidiMapping> mapping(static_cast<Vst::IEditController*>(&C()));
    EXPECT_TRUE(mapping);
}

TEST_F(ControllerTest, TheStandaloneApplicationGetsWhatWasKeptOnceItListens)
{
    struct Listener : IStandalonePluginListener {
        void OnPluginNotice(std::int32_t id, const std::uint8_t*, std::uint64_t size) override
        {
            mNotices.emplace_back(id, size);
        }
        std::vector<std::pair<std::int32_t, std::uint64_t>> mNotices;
    } listener;
    const char text[] = "port";
    C().Notify(StandaloneHostNotifier::kOpenAudioSettings, text, sizeof text);
    C().SetListener(&listener);
    ASSERT_FALSE(listener.mNotices.empty());
    EXPECT_EQ(listener.mNotices[0], (std::pair<std::int32_t, std::uint64_t>{0, sizeof text}));
    // A device the MIDI output does not know is not taken as a controller keyboard.
    C().OnStandaloneHostNotice(0, "Unknown Device", 15);
    C().ClearListener();
}

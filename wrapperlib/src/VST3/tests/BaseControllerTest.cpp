#include "wrapperlib/src/VST3/BaseController.h"

#include "tools/qvhost/HostApplicationContext.h"
#include "tools/qvhost/HostEventList.h"
#include "tools/qvhost/HostParameterChanges.h"

#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Velbrin::QvHost::HostApplicationContext;
using Velbrin::QvHost::HostEventList;
using Velbrin::QvHost::HostParameterChanges;
using Velbrin::WrapperLib::BaseController;

namespace {

std::string Bytes(const MemoryStream& stream)
{
    return std::string(stream.getData(), static_cast<std::size_t>(stream.getSize()));
}

// One initialised controller, terminated and released at the end.
class BaseControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mController->initialize(mHost), kResultOk); }
    void TearDown() override { mController->terminate(); }

    tresult SetStateText(const std::string& text)
    {
        std::string copy = text;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        return mController->setState(&stream);
    }

    // A stereo block of n samples, filled with a mark before processing.
    tresult Process(int32 samples, IParameterChanges* changes = nullptr, IEventList* events = nullptr,
                    bool withOutputs = true)
    {
        for (auto& channel : mChannels)
            channel.assign(256, 0.5f);
        std::array<float*, 2> pointers{mChannels[0].data(), mChannels[1].data()};
        AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = pointers.data();
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = samples;
        data.numOutputs = withOutputs ? 1 : 0;
        data.outputs = withOutputs ? &output : nullptr;
        data.inputParameterChanges = changes;
        data.inputEvents = events;
        return mController->process(data);
    }

    IPtr<BaseController> mController = owned(new BaseController());
    HostApplicationContext mHostContext{u"Test Host \u00e9"};
    FUnknown* mHost = &mHostContext;
    std::array<std::vector<float>, 2> mChannels;
};

} // namespace

TEST_F(BaseControllerTest, InitializeDeclaresBusesAndReadsHostName)
{
    EXPECT_TRUE(mController->IsInitialized());
    EXPECT_EQ(mController->GetHostApplicationName(), "Test Host \xC3\xA9");
    ASSERT_EQ(mController->getBusCount(kAudio, kOutput), 1);
    ASSERT_EQ(mController->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(mController->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(mController->getBusCount(kEvent, kOutput), 0);
    BusInfo info{};
    ASSERT_EQ(mController->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Stereo Out");
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags & BusInfo::kDefaultActive, BusInfo::kDefaultActive);
    ASSERT_EQ(mController->getBusInfo(kEvent, kInput, 0, info), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), u"Midi In");
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(mController->getBusInfo(kEvent, kInput, 1, info), kInvalidArgument);
}

TEST_F(BaseControllerTest, SecondInitializeIsANoOpAndTerminateAllowsAFreshStart)
{
    EXPECT_EQ(mController->initialize(mHost), kResultOk);
    EXPECT_EQ(mController->getBusCount(kAudio, kOutput), 1) << "buses declared twice";
    EXPECT_EQ(mController->getParameterCount(), 2);

    EXPECT_EQ(mController->terminate(), kResultOk);
    EXPECT_FALSE(mController->IsInitialized());
    EXPECT_TRUE(mController->IsTerminating());
    EXPECT_EQ(mController->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(mController->getParameterCount(), 0);

    ASSERT_EQ(mController->initialize(mHost), kResultOk);
    EXPECT_FALSE(mController->IsTerminating());
    EXPECT_EQ(mController->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(mController->getParameterCount(), 2);
}

TEST_F(BaseControllerTest, BusArrangementsOnlyStereo)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement none = 0;
    SpeakerArrangement surround = SpeakerArr::k51;
    EXPECT_EQ(mController->setBusArrangements(nullptr, 0, &stereo, 1), kResultOk);
    EXPECT_EQ(mController->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
    EXPECT_EQ(mController->setBusArrangements(nullptr, 0, nullptr, 0), kResultOk);
    EXPECT_EQ(mController->setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
    EXPECT_EQ(mController->setBusArrangements(nullptr, 0, &none, 1), kResultFalse);
    EXPECT_EQ(mController->setBusArrangements(nullptr, 0, &surround, 1), kResultFalse);
    EXPECT_EQ(mController->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
    SpeakerArrangement current = 0;
    ASSERT_EQ(mController->getBusArrangement(kOutput, 0, current), kResultTrue);
    EXPECT_EQ(current, SpeakerArr::kStereo);
}

TEST_F(BaseControllerTest, ProcessWithoutChangesOrEventsWritesSilence)
{
    EXPECT_FALSE(mController->TakeProcessCalled());
    ASSERT_EQ(Process(256), kResultOk);
    EXPECT_TRUE(mController->TakeProcessCalled());
    EXPECT_FALSE(mController->TakeProcessCalled());
    for (const auto& channel : mChannels)
        for (float sample : channel)
            ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mController->GetProcessedParamValue(BaseController::kShellParamVolume), -1.0);
}

TEST_F(BaseControllerTest, ProcessTakesTheLastPointOfEachChange)
{
    HostParameterChanges changes(4, 4);
    HostEventList events(4);
    int32 index = 0;
    auto* volume = changes.addParameterData(BaseController::kShellParamVolume, index);
    volume->addPoint(0, 0.1, index);
    volume->addPoint(100, 0.3, index);
    changes.addParameterData(BaseController::kShellParamMorph, index)->addPoint(5, 0.9, index);
    changes.addParameterData(4711, index)->addPoint(0, 0.2, index); // unknown ids are ignored
    changes.addParameterData(BaseController::kShellParamMorph + 100, index); // a queue without points
    Event note{};
    note.type = Event::kNoteOnEvent;
    note.noteOn = {0, 60, 0.0f, 1.0f, 0, -1};
    events.addEvent(note);
    events.addEvent(note);

    ASSERT_EQ(Process(128, &changes, &events), kResultOk);
    EXPECT_DOUBLE_EQ(mController->GetProcessedParamValue(BaseController::kShellParamVolume), 0.3);
    EXPECT_DOUBLE_EQ(mController->GetProcessedParamValue(BaseController::kShellParamMorph), 0.9);
    EXPECT_EQ(mController->GetProcessedParamValue(4711), -1.0);
    EXPECT_EQ(mController->GetProcessedEventCount(), 2);
}

TEST_F(BaseControllerTest, BlocksWithoutSamplesOrOutputsOnlyForwardChanges)
{
    HostParameterChanges changes(2, 2);
    int32 index = 0;
    changes.addParameterData(BaseController::kShellParamVolume, index)->addPoint(0, 0.6, index);
    ASSERT_EQ(Process(0, &changes), kResultOk);
    EXPECT_EQ(mChannels[0][0], 0.5f) << "a block without samples must not touch the buffers";
    EXPECT_DOUBLE_EQ(mController->GetProcessedParamValue(BaseController::kShellParamVolume), 0.6);

    changes.Clear();
    changes.addParameterData(BaseController::kShellParamVolume, index)->addPoint(0, 0.4, index);
    ASSERT_EQ(Process(64, &changes, nullptr, false), kResultOk);
    EXPECT_DOUBLE_EQ(mController->GetProcessedParamValue(BaseController::kShellParamVolume), 0.4);
}

TEST_F(BaseControllerTest, StateRoundTrip)
{
    mController->setParamNormalized(BaseController::kShellParamVolume, 0.123456789012345);
    mController->setParamNormalized(BaseController::kShellParamMorph, 1.0);
    MemoryStream saved;
    ASSERT_EQ(mController->getState(&saved), kResultOk);
    const std::string bytes = Bytes(saved);
    EXPECT_EQ(bytes.rfind("qv-shell-state 1\n", 0), 0u);

    mController->setParamNormalized(BaseController::kShellParamVolume, 0.0);
    mController->setParamNormalized(BaseController::kShellParamMorph, 0.0);
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(mController->setState(&saved), kResultOk);
    EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamVolume), 0.123456789012345);
    EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamMorph), 1.0);

    MemoryStream again;
    ASSERT_EQ(mController->getState(&again), kResultOk);
    EXPECT_EQ(Bytes(again), bytes);
}

TEST_F(BaseControllerTest, MalformedStatesAreRefusedWithoutChanges)
{
    mController->setParamNormalized(BaseController::kShellParamVolume, 0.25);
    const std::string cases[] = {
        "",
        "22 serialization::archive 10\n",
        "qv-shell-state 2\n0 0.5\n",
        "qv-shell-state 1\n0 0.5",         // last line without its end
        "qv-shell-state 1\n0 0.5\n7 0.5\n", // unknown parameter
        "qv-shell-state 1\n0 1.5\n",       // outside 0..1
        "qv-shell-state 1\n0 nan\n",
        "qv-shell-state 1\n0 -0.1\n",
        "qv-shell-state 1\n0\n",
        "qv-shell-state 1\nx 0.5\n",
        "qv-shell-state 1\n0 0.5x\n",
        "qv-shell-state 1\n1 0.5\n0  0.5\n",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(SetStateText(text), kResultFalse) << text;
        EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamVolume), 0.25) << text;
        EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamMorph), 0.5) << text;
    }
    EXPECT_EQ(mController->setState(nullptr), kResultFalse);
    EXPECT_EQ(mController->getState(nullptr), kResultFalse);
    // The header alone is a valid (empty) state.
    EXPECT_EQ(SetStateText("qv-shell-state 1\n"), kResultOk);
    EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamVolume), 0.25);
}

TEST_F(BaseControllerTest, LargeStatesArriveWhole)
{
    std::string text = "qv-shell-state 1\n";
    while (text.size() < 100000)
        text += "1 0.75\n";
    text += "0 0.125\n";
    EXPECT_EQ(SetStateText(text), kResultOk);
    EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamVolume), 0.125);
    EXPECT_EQ(mController->getParamNormalized(BaseController::kShellParamMorph), 0.75);
}

TEST(BaseControllerLifecycle, InitializeRefusesASecondHostContextAfterTerminateOnly)
{
    IPtr<BaseController> controller = owned(new BaseController());
    HostApplicationContext host;
    // Terminating an uninitialised controller is harmless.
    EXPECT_EQ(controller->terminate(), kResultOk);
    ASSERT_EQ(controller->initialize(&host), kResultOk);
    EXPECT_EQ(controller->GetHostApplicationName(), "qvhost");
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller->GetHostApplicationName(), "");
    EXPECT_EQ(controller->terminate(), kResultOk);
}

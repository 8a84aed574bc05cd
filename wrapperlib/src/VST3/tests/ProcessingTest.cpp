// The controller's processing side over the real processor library: the main processor
// in slot 0 with the description bound to it, host changes reaching it and its reports
// coming back, internal changes pushed to it, engine values read back (and held while a
// preset loads), the fades of a slot switch, and the slot processors' set-up.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/AudioPreviewPlayer.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessingParamDescriptor.h"

#include "tools/qvhost/HostParameterChanges.h"

#include <array>
#include <chrono>
#include <thread>

using namespace Steinberg;
using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;

namespace {

// Stereo output blocks, with optional host parameter changes.
class Blocks {
public:
    explicit Blocks(int32 samples) : mSamples(samples)
    {
        for (auto& channel : mChannels)
            channel.assign(static_cast<std::size_t>(samples), 0.25f);
        mPointers = {mChannels[0].data(), mChannels[1].data()};
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mPointers.data();
        mData.symbolicSampleSize = Vst::kSample32;
        mData.numSamples = samples;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
    }
    void Change(Vst::ParamID id, double value)
    {
        int32 index = 0;
        mChanges.addParameterData(id, index)->addPoint(0, value, index);
        mData.inputParameterChanges = &mChanges;
    }
    tresult Run(BaseController& controller, int count = 1)
    {
        tresult result = kResultOk;
        for (int i = 0; i < count && result == kResultOk; ++i) {
            result = controller.process(mData);
            mChanges.Clear();
            mData.inputParameterChanges = nullptr;
        }
        return result;
    }
    const std::vector<float>& Channel(int channel) const { return mChannels[static_cast<std::size_t>(channel)]; }

private:
    int32 mSamples;
    std::array<std::vector<float>, 2> mChannels;
    std::array<float*, 2> mPointers{};
    Vst::AudioBusBuffers mOutput{};
    Velbrin::QvHost::HostParameterChanges mChanges{8, 8};
    Vst::ProcessData mData{};
};

void StartProcessing(BaseController& controller, double rate = 48000.0)
{
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, rate};
    ASSERT_EQ(controller.setupProcessing(setup), kResultOk);
    ASSERT_EQ(controller.setActive(true), kResultOk);
}

PlugInHandler& SlotZeroHandler(BaseController& controller)
{
    PlugInHandler* handler = controller.GetPlugInsManager()->GetHandler(0);
    EXPECT_NE(handler, nullptr);
    return *handler;
}

// The processor parameter a controller parameter of slot 0 is bound to.
std::uint32_t EngineIdOf(BaseController& controller, std::uint32_t id)
{
    const ProcessingParamDescriptor* descriptor =
        controller.GetProcessingDescriptors(kMainInstrumentKey)->GetDescriptor(GetInstrumentLocalId(id));
    EXPECT_NE(descriptor, nullptr);
    EXPECT_GE(descriptor->mProcessorParamId, 0);
    return static_cast<std::uint32_t>(descriptor->mProcessorParamId);
}

float ProcessorValue(BaseController& controller, std::uint32_t id)
{
    float value = -1.0f;
    EXPECT_TRUE(SlotZeroHandler(controller).GetParameterValue(EngineIdOf(controller, id), &value));
    return value;
}

// The editor processor changes its values only in the instance that is connected to the
// instrument: its "Instance State" says so.
void Connect(BaseController& controller)
{
    ASSERT_TRUE(controller.SetParamValue(ChangeSource::kProgrammatic, IdOf("Instance State"), ParamValue(1.0f)));
    EXPECT_EQ(controller.GetProcessingController().GetInstanceState(), 2);
}

// Pumps the message loop until the test holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 1000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < end)
        PumpMessages(10);
    return done();
}

} // namespace

TEST_F(ControllerTest, TheMainProcessorRunsSlotZeroWithTheDescriptionBound)
{
    ASSERT_NE(C().GetPlugInsManager(), nullptr);
    EXPECT_TRUE(C().IsProcessingRunning());
    EXPECT_EQ(C().GetPlugInsManager()->GetSlotCount(), 1u);
    EXPECT_TRUE(SlotZeroHandler(C()).IsUsable());

    // A plain parameter is bound to the processor parameter of its name, in both the
    // processing table and the instrument's descriptors, and maps back to its id.
    const std::uint32_t coarse = IdOf("Vco1_Coarse");
    const std::uint32_t engineId = EngineIdOf(C(), coarse);
    EXPECT_EQ(QuarvelDescriptors().GetDescriptor(coarse).mProcessorParamId, static_cast<std::int32_t>(engineId));
    std::uint32_t back = kNoParamId;
    ASSERT_TRUE(C().GetProcessingDescriptors(kMainInstrumentKey)->EngineIndexToParamId(0, engineId, back));
    EXPECT_EQ(back, coarse);
    // The preset-loading parameter is the processor manager's to drive, never sent.
    const ProcessingParamDescriptor* loading =
        C().GetProcessingDescriptors(kMainInstrumentKey)->GetDescriptor(GetInstrumentLocalId(IdOf("PresetLoading")));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->mRouting, EngineRouting::NotSent);

    // This processor has no audio input, no side chain and sends no MIDI of its own.
    EXPECT_EQ(C().getBusCount(Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ(C().getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(C().getBusCount(Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ(C().getBusCount(Vst::kEvent, Vst::kOutput), 0);
    auto* processor = dynamic_cast<Velbrin::Processor::IProcessor_V4*>(SlotZeroHandler(C()).GetProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(C().getLatencySamples(), processor->GetLatency());
    // A parameter that is no display stream has none.
    EXPECT_EQ(C().FindEngineValueStream(0, coarse), nullptr);
}

TEST_F(ControllerTest, HostChangesReachTheProcessorAndItsReportsComeBack)
{
    // Inactive until the product connects it.
    EXPECT_EQ(C().GetProcessingController().GetInstanceState(), 1);
    Connect(C());
    StartProcessing(C());
    const std::uint32_t coarse = IdOf("Vco1_Coarse");
    const std::uint32_t morphed = IdOf("Vco1_Coarse_M");
    ASSERT_NE(morphed, kNoParamId);
    Blocks blocks(256);
    blocks.Change(coarse, 0.75);
    ASSERT_EQ(blocks.Run(C()), kResultOk);
    EXPECT_FLOAT_EQ(ProcessorValue(C(), coarse), 0.75f);
    // The editor processor makes no sound.
    EXPECT_EQ(blocks.Channel(0), std::vector<float>(256, 0.0f));
    // The morphed value it reports reaches the controller on the message thread.
    EXPECT_TRUE(PumpUntil([&] { return Value(morphed) == 0.75f; })) << Value(morphed);
    ASSERT_EQ(C().setActive(false), kResultOk);
}

TEST_F(ControllerTest, InternalChangesArePushedToTheProcessor)
{
    // An internal parameter that the processor receives.
    std::uint32_t id = kNoParamId;
    const auto& internal = QuarvelDescriptors().mInternalParamDescriptors;
    for (std::uint32_t index = 0; index < internal.size() && id == kNoParamId; ++index) {
        const ParamDescriptor& descriptor = internal[index];
        if (descriptor.mName.ends_with("_A") && descriptor.mTransmission == Transmission::kProcessor &&
            !descriptor.mItemList && descriptor.mProcessorParamId >= 0)
            id = MakeSlotParamId(0, InternalParamIds::MakeInternalId(index));
    }
    ASSERT_NE(id, kNoParamId);
    Connect(C());
    // Before processing starts the value goes to the processor at once.
    EXPECT_TRUE(C().SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(0.625f)));
    EXPECT_FLOAT_EQ(ProcessorValue(C(), id), 0.625f);
    // While processing, it travels with the next block.
    StartProcessing(C());
    EXPECT_TRUE(C().SetParamValue(ChangeSource::kProgrammatic, id, ParamValue(0.375f)));
    Blocks blocks(128);
    ASSERT_EQ(blocks.Run(C()), kResultOk);
    EXPECT_FLOAT_EQ(ProcessorValue(C(), id), 0.375f);
    ASSERT_EQ(C().setActive(false), kResultOk);
}

TEST_F(ControllerTest, ApplyingAnEngineValueScalesItemsAndSkipsEqualValues)
{
    const std::uint32_t sync = IdOf("AudioMods_Sync");
    ASSERT_NE(sync, kNoParamId);
    ASSERT_EQ(C().GetParamDescriptor(sync).GetNbItems(), 2u);
    RecordingListener listener;
    C().RegisterController(sync, &listener);
    // Processor value 1 of two is the second item.
    C().ApplyEngineValue(0, sync, ParamValue(1.0f), 2);
    EXPECT_EQ(Value(sync), 1.0f);
    ASSERT_EQ(listener.mHeard.size(), 1u);
    EXPECT_EQ(listener.mHeard[0].mSource, ChangeSource::kEngine);
    // The same value again changes nothing and tells no one.
    C().ApplyEngineValue(0, sync, ParamValue(1.0f), 2);
    EXPECT_EQ(listener.mHeard.size(), 1u);
    C().UnregisterController(sync, &listener);
}

TEST(ProcessingReadBack, EngineValuesWaitWhileAPresetLoads)
{
    Velbrin::QvHost::HostApplicationContext host{u"Test Host"};
    {
        // The first controller of the process reads the description.
        IPtr<TestController> first = owned(new TestController());
        ASSERT_EQ(first->initialize(&host), kResultOk);
        first->terminate();
    }
    // Slot 0 reads Vco1_Coarse back from its processor after blocks.
    InstrumentParamDesc& descriptors = InstrumentParamDescArray::GetInstance()->At(kMainInstrumentKey);
    descriptors.mEngineListenerParams.emplace_back(0u, &descriptors.mVstParamDescriptors[0]);
    {
        IPtr<TestController> controller = owned(new TestController());
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        Connect(*controller);
        StartProcessing(*controller);
        const std::uint32_t coarse = IdOf("Vco1_Coarse");
        ASSERT_EQ(controller->GetParamFloat(coarse), 0.5f);
        PlugInHandler& handler = SlotZeroHandler(*controller);
        ASSERT_TRUE(handler.GetProcessor()->SetParameterValue(EngineIdOf(*controller, coarse), 0.3f));

        controller->SetPresetLoadingFlag(true);
        Blocks blocks(256);
        ASSERT_EQ(blocks.Run(*controller, 8), kResultOk);
        PumpMessages(100);
        EXPECT_EQ(controller->GetParamFloat(coarse), 0.5f);
        // Once the load is over the waiting values arrive.
        controller->SetPresetLoadingFlag(false);
        EXPECT_TRUE(PumpUntil([&] { return controller->GetParamFloat(coarse) == 0.3f; }))
            << controller->GetParamFloat(coarse);
        controller->setActive(false);
        controller->terminate();
    }
    descriptors.mEngineListenerParams.pop_back();
}

TEST_F(ControllerTest, FastFadesLastFiveMillisecondsAndSlowFadesTwoSeconds)
{
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, 44100.0};
    ASSERT_EQ(C().setupProcessing(setup), kResultOk);
    MixerSlotState& state = C().GetProcessContext();
    SlotData& slot = C().GetSlot(0);
    // 220.5 samples: two blocks of 128 end a fast fade.
    slot.mFadeRequest.store(2);
    state.mFadeState[0] = 1;
    state.mFadeGain[0] = 1.0f;
    C().AdvanceSlotFades(128);
    EXPECT_GT(state.mFadeGain[0], 0.0f);
    EXPECT_EQ(slot.mFadeRequest.load(), 2);
    C().AdvanceSlotFades(128);
    EXPECT_EQ(state.mFadeGain[0], 0.0f);
    EXPECT_EQ(slot.mFadeRequest.load(), 3);
    // Without a slot switch running, the switch state is left alone.
    EXPECT_EQ(slot.mSwitchState.load(), 0);

    // 88200 samples for a slow fade.
    slot.mFadeRequest.store(2);
    state.mFadeState[0] = 2;
    state.mFadeGain[0] = 1.0f;
    C().AdvanceSlotFades(88100);
    EXPECT_GT(state.mFadeGain[0], 0.0f);
    C().AdvanceSlotFades(200);
    EXPECT_EQ(state.mFadeGain[0], 0.0f);
    EXPECT_EQ(slot.mFadeRequest.load(), 3);

    // A fade state left running turns into a fade request.
    slot.mFadeRequest.store(0);
    state.mFadeState[0] = 1;
    state.mFadeGain[0] = 1.0f;
    C().AdvanceSlotFades(1);
    EXPECT_EQ(slot.mFadeRequest.load(), 2);
    EXPECT_LT(state.mFadeGain[0], 1.0f);
}

TEST_F(ControllerTest, SlotProcessorsSetUpBindsOccupiedSlotsAndCompletesOnce)
{
    LogCapture log("parameters notice\n");
    int completions = 0;
    EXPECT_TRUE(C().SetUpSlotProcessors(C().GetSlotContext(0), [&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    // Slots 1 and 2 are empty: slot 0 alone hands its values over.
    EXPECT_EQ(log.Count("[XML] Binding between vst3 and engine parameters OK"), 1u);
    // An empty slot of its own has nothing to bind.
    EXPECT_TRUE(C().SetUpSlotProcessors(C().GetSlotContext(2), {}));
    EXPECT_EQ(log.Count("[XML] Binding between vst3 and engine parameters"), 1u);
}

TEST_F(ControllerTest, WithoutProcessingEngineChangesAreReportedAndDropped)
{
    C().terminate();
    EXPECT_EQ(C().GetPlugInsManager(), nullptr);
    EXPECT_FALSE(C().IsProcessingRunning());
    EXPECT_FALSE(C().LockMixerSlots(0));
    LogCapture log("parameters error\n");
    C().PushParamToEngine(IdOf("Vco1_Coarse"), ParamValue(0.5f));
    EXPECT_TRUE(log.Contains("PluginManager or ProcessDataMgr not initialized"));
    mController = nullptr;
}

namespace {

// A product with a sound store: its controller plays audio previews.
class SoundStoreController : public TestController {
protected:
    bool HasSoundStore() const override { return true; }
};

} // namespace

TEST(ProcessingPreview, AProductWithASoundStoreMixesItsPreviewPlayer)
{
    Velbrin::QvHost::HostApplicationContext host{u"Test Host"};
    IPtr<SoundStoreController> controller = owned(new SoundStoreController());
    ASSERT_EQ(controller->initialize(&host), kResultOk);
    ASSERT_NE(controller->GetPreviewPlayer(), nullptr);
    StartProcessing(*controller);
    controller->SetPreviewFile("https://previews.invalid/sound.mp3");
    EXPECT_EQ(controller->GetPreviewPlayer()->GetUrl(), "https://previews.invalid/sound.mp3");
    EXPECT_FALSE(controller->GetPreviewPlayer()->IsPlaying());
    // A preview that does not play adds nothing to the (silent) output.
    Blocks blocks(256);
    ASSERT_EQ(blocks.Run(*controller, 2), kResultOk);
    EXPECT_EQ(blocks.Channel(1), std::vector<float>(256, 0.0f));
    controller->setActive(false);
    controller->terminate();
    EXPECT_EQ(controller->GetPreviewPlayer(), nullptr);
}

// The VST 2 layer over the plug-in's own factory and base controller: the
// entry, the effect record, the dispatcher, parameters, processing and chunks.
#include "Vst2TestHost.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginEntry.h"
#include "wrapperlib/src/VST3/PluginIds.h"
#include "wrapperlib/src/VST3/Vst2Entry.h"
#include "wrapperlib/src/VST3/Vst2StateChunk.h"
#include "wrapperlib/src/VST3/Vst2Wrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Velbrin::WrapperLib;
using Velbrin::WrapperLib::Testing::Vst2TestHost;
namespace Op = Vst2::EffectOpcode;

namespace {

// The base controller, counted and reachable from the tests.
class CountingController : public BaseController {
public:
    CountingController()
    {
        ++sConstructed;
        sLast = this;
    }
    ~CountingController() override
    {
        ++sDestroyed;
        if (sLast == this)
            sLast = nullptr;
    }
    static inline int sConstructed = 0;
    static inline int sDestroyed = 0;
    static inline CountingController* sLast = nullptr;
};

Steinberg::FUnknown* CreateCounting(void*)
{
    return CreateControllerInstance<CountingController>();
}

Steinberg::IPluginFactory* TestFactory()
{
    return GetPluginFactoryInstance(&CreateCounting);
}

class Vst2WrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vst2TestHost::Reset();
        CountingController::sConstructed = 0;
        CountingController::sDestroyed = 0;
    }

    void TearDown() override
    {
        if (mEffect != nullptr)
            Dispatch(Op::kClose);
    }

    Vst2::AEffect* Open()
    {
        mEffect = Vst2PluginMain(&Vst2TestHost::Callback, &TestFactory);
        if (mEffect != nullptr)
            Dispatch(Op::kOpen);
        return mEffect;
    }

    Vst2::PtrInt Dispatch(std::int32_t opcode, std::int32_t index = 0, Vst2::PtrInt value = 0, void* ptr = nullptr,
                          float opt = 0.0f)
    {
        const Vst2::PtrInt result = mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
        if (opcode == Op::kClose)
            mEffect = nullptr;
        return result;
    }

    std::string Text(std::int32_t opcode, std::int32_t index = 0)
    {
        char text[256];
        std::memset(text, 'x', sizeof text);
        Dispatch(opcode, index, 0, text);
        return text;
    }

    // One block of silence-expected stereo output, prefilled with `fill`.
    std::vector<std::vector<float>> Process(int frames, float fill, bool accumulate = false)
    {
        std::vector<std::vector<float>> buffers(2, std::vector<float>(static_cast<std::size_t>(frames), fill));
        float* outputs[2] = {buffers[0].data(), buffers[1].data()};
        if (accumulate)
            mEffect->process(mEffect, nullptr, outputs, frames);
        else
            mEffect->processReplacing(mEffect, nullptr, outputs, frames);
        return buffers;
    }

    std::string GetChunk()
    {
        void* data = nullptr;
        const Vst2::PtrInt size = Dispatch(Op::kGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }

    Vst2::PtrInt SetChunk(const std::string& bytes)
    {
        return Dispatch(Op::kSetChunk, 0, static_cast<Vst2::PtrInt>(bytes.size()), const_cast<char*>(bytes.data()));
    }

    Vst2::AEffect* mEffect = nullptr;
};

} // namespace

TEST_F(Vst2WrapperTest, HostAnsweringZeroToTheVersionRequestGetsNothing)
{
    Vst2TestHost::Get().mVersionAnswer = 0;
    EXPECT_EQ(Vst2PluginMain(&Vst2TestHost::Callback, &TestFactory), nullptr);
    ASSERT_EQ(Vst2TestHost::Get().mCalls.size(), 1u);
    EXPECT_EQ(Vst2TestHost::Get().mCalls[0].opcode, Vst2::HostOpcode::kVersion);
    EXPECT_FALSE(Vst2TestHost::Get().mCalls[0].hasEffect);
    EXPECT_EQ(CountingController::sConstructed, 0);
}

TEST_F(Vst2WrapperTest, NoCallbackOrNoFactoryGivesNull)
{
    EXPECT_EQ(Vst2PluginMain(nullptr, &TestFactory), nullptr);
    EXPECT_EQ(Vst2PluginMain(&Vst2TestHost::Callback, [] { return static_cast<Steinberg::IPluginFactory*>(nullptr); }),
              nullptr);
    EXPECT_EQ(CountingController::sConstructed, 0);
}

TEST_F(Vst2WrapperTest, EffectRecordDescribesTheInstrument)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(mEffect->magic, Vst2::FourCC('V', 's', 't', 'P'));
    EXPECT_EQ(mEffect->uniqueID, Vst2::FourCC('Q', 'u', 'a', 'r'));
    EXPECT_EQ(mEffect->version, 3110);
    EXPECT_EQ(mEffect->numParams, 2);
    EXPECT_EQ(mEffect->numPrograms, 1);
    EXPECT_EQ(mEffect->numInputs, 0);
    EXPECT_EQ(mEffect->numOutputs, 2);
    EXPECT_EQ(mEffect->flags, Vst2::EffectFlags::kCanReplacing | Vst2::EffectFlags::kProgramChunks |
                                  Vst2::EffectFlags::kIsSynth);
    EXPECT_NE(mEffect->processReplacing, nullptr);
    EXPECT_EQ(mEffect->processDoubleReplacing, nullptr);
    ASSERT_EQ(CountingController::sConstructed, 1);
    ASSERT_NE(CountingController::sLast, nullptr);
    EXPECT_TRUE(CountingController::sLast->IsInitialized());
    EXPECT_EQ(CountingController::sLast->GetHostApplicationName(), "VST2 Wrapper");
    EXPECT_EQ(Vst2Wrapper::FromEffect(mEffect)->GetEffect(), mEffect);
}

TEST_F(Vst2WrapperTest, CloseTerminatesAndFreesThePlugin)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Dispatch(Op::kClose), 1);
    EXPECT_EQ(CountingController::sDestroyed, 1);
}

TEST_F(Vst2WrapperTest, DispatcherAnswersTheHostsQuestions)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(Op::kGetEffectName), "Quarvel Connect");
    EXPECT_EQ(Text(Op::kGetProductString), "Quarvel Connect");
    EXPECT_EQ(Text(Op::kGetVendorString), "Velbrin");
    EXPECT_EQ(Text(Op::kGetProgramName), "Default");
    EXPECT_EQ(Text(Op::kGetParamName, 0), "Volume");
    EXPECT_EQ(Text(Op::kGetParamName, 1), "Morph");
    EXPECT_EQ(Text(Op::kGetParamName, 2), "");
    EXPECT_EQ(Text(Op::kGetParamDisplay, 0), "0.8000");
    EXPECT_EQ(Dispatch(Op::kGetPlugCategory), Vst2::kPlugCategorySynth);
    EXPECT_EQ(Dispatch(Op::kGetVstVersion), 2400);
    EXPECT_EQ(Dispatch(Op::kGetVendorVersion), 3110);
    EXPECT_EQ(Dispatch(Op::kGetNumMidiInputChannels), 16);
    EXPECT_EQ(Dispatch(Op::kGetNumMidiOutputChannels), 0);
    EXPECT_EQ(Dispatch(Op::kCanBeAutomated, 0), 1);
    EXPECT_EQ(Dispatch(Op::kCanBeAutomated, 5), 0);
    EXPECT_EQ(Dispatch(Op::kGetTailSize), 1);
    EXPECT_EQ(Dispatch(Op::kSetProcessPrecision, 0, Vst2::kProcessPrecision32), 1);
    EXPECT_EQ(Dispatch(Op::kSetProcessPrecision, 0, 1), 0);
    char receive[] = "receiveVstMidiEvent";
    char send[] = "sendVstEvents";
    char other[] = "offline";
    EXPECT_EQ(Dispatch(Op::kCanDo, 0, 0, receive), 1);
    EXPECT_EQ(Dispatch(Op::kCanDo, 0, 0, send), -1);
    EXPECT_EQ(Dispatch(Op::kCanDo, 0, 0, other), 0);
    EXPECT_EQ(Dispatch(Op::kEditOpen), 0);
    EXPECT_EQ(Dispatch(12345), 0);
}

TEST_F(Vst2WrapperTest, HostParameterValuesReachControllerAndProcessor)
{
    ASSERT_NE(Open(), nullptr);
    mEffect->setParameter(mEffect, 0, 0.25f);
    mEffect->setParameter(mEffect, 7, 0.5f); // no such parameter: ignored
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 0), 0.25f);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 7), 0.0f);
    Dispatch(Op::kMainsChanged, 0, 1);
    Process(32, 1.0f);
    EXPECT_DOUBLE_EQ(CountingController::sLast->GetProcessedParamValue(0), 0.25);

    char text[] = "0.125";
    EXPECT_EQ(Dispatch(Op::kString2Parameter, 1, 0, text), 1);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 1), 0.125f);
}

TEST_F(Vst2WrapperTest, PluginEditsBecomeHostAutomation)
{
    ASSERT_NE(Open(), nullptr);
    CountingController& controller = *CountingController::sLast;
    controller.beginEdit(1);
    controller.performEdit(1, 0.75);
    controller.endEdit(1);
    const auto& host = Vst2TestHost::Get();
    ASSERT_EQ(host.CallsOf(Vst2::HostOpcode::kBeginEdit).size(), 1u);
    EXPECT_EQ(host.CallsOf(Vst2::HostOpcode::kBeginEdit)[0].index, 1);
    const auto automate = host.CallsOf(Vst2::HostOpcode::kAutomate);
    ASSERT_EQ(automate.size(), 1u);
    EXPECT_EQ(automate[0].index, 1);
    EXPECT_FLOAT_EQ(automate[0].opt, 0.75f);
    EXPECT_TRUE(automate[0].hasEffect);
    EXPECT_EQ(host.CallsOf(Vst2::HostOpcode::kEndEdit).size(), 1u);
    Dispatch(Op::kMainsChanged, 0, 1);
    Process(16, 0.0f);
    EXPECT_DOUBLE_EQ(controller.GetProcessedParamValue(1), 0.75);
}

TEST_F(Vst2WrapperTest, ProcessingWritesTheInstrumentsOutputAndTakesEvents)
{
    ASSERT_NE(Open(), nullptr);
    // Before the host switches the plug-in on: silence, nothing reaches the processor.
    for (const auto& channel : Process(64, 1.0f))
        EXPECT_EQ(channel, std::vector<float>(64, 0.0f));
    EXPECT_FALSE(CountingController::sLast->TakeProcessCalled());

    Dispatch(Op::kMainsChanged, 0, 1);
    Vst2::MidiEvent noteOn{Vst2::kMidiEventType, sizeof(Vst2::MidiEvent), 3, 0, 0, 0, {'\x90', 60, 100, 0}, 0, 0, 0, 0};
    Vst2::MidiEvent noteOff{Vst2::kMidiEventType, sizeof(Vst2::MidiEvent), 9, 0, 0, 0, {'\x80', 60, 0, 0}, 0, 0, 0, 0};
    Vst2::Events events{2, 0, {reinterpret_cast<Vst2::Event*>(&noteOn), reinterpret_cast<Vst2::Event*>(&noteOff)}};
    EXPECT_EQ(Dispatch(Op::kProcessEvents, 0, 0, &events), 1);
    for (const auto& channel : Process(64, 1.0f))
        EXPECT_EQ(channel, std::vector<float>(64, 0.0f));
    EXPECT_TRUE(CountingController::sLast->TakeProcessCalled());
    EXPECT_EQ(CountingController::sLast->GetProcessedEventCount(), 2);

    // The accumulating entry adds the (silent) output to what is there, block by block.
    for (const auto& channel : Process(600, 0.5f, true))
        EXPECT_EQ(channel, std::vector<float>(600, 0.5f));
    Dispatch(Op::kMainsChanged, 0, 0);
}

TEST_F(Vst2WrapperTest, ChunkRoundTripRestoresTheParameters)
{
    ASSERT_NE(Open(), nullptr);
    mEffect->setParameter(mEffect, 0, 0.3f);
    mEffect->setParameter(mEffect, 1, 0.6f);
    const std::string chunk = GetChunk();
    ASSERT_FALSE(chunk.empty());
    const auto bank = ReadVst2BankState(chunk);
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->mHasWrapperHeader);
    EXPECT_EQ(bank->mUniqueId, static_cast<std::int32_t>(PluginIds::kVst2UniqueId));
    EXPECT_EQ(bank->mChunk.rfind("qv-shell-state 1\n", 0), 0u);

    mEffect->setParameter(mEffect, 0, 0.9f);
    mEffect->setParameter(mEffect, 1, 0.1f);
    EXPECT_EQ(SetChunk(chunk), 1);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 0), 0.3f);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 1), 0.6f);
}

TEST_F(Vst2WrapperTest, SetChunkTakesPlainStatesAndRefusesBadOnes)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(SetChunk("qv-shell-state 1\n0 0.25\n1 0.5\n"), 1);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 0), 0.25f);
    EXPECT_EQ(SetChunk(WriteVst2ChunkState("", 1, 1)), 0) << "a bank with an empty chunk";
    EXPECT_EQ(SetChunk("not a state"), 0);
    EXPECT_EQ(Dispatch(Op::kSetChunk, 0, 0, nullptr), 0);
    EXPECT_EQ(Dispatch(Op::kGetChunk, 0, 0, nullptr), 0);
    EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, 0), 0.25f);
}

TEST_F(Vst2WrapperTest, VendorCallsReachTheControllersNKSNotifier)
{
    ASSERT_NE(Open(), nullptr);
    std::int32_t answer = -1;
    EXPECT_EQ(Dispatch(Op::kVendorSpecific, 0x4E49000C, 0, &answer), 1);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(Dispatch(Op::kVendorSpecific, 0x12340000, 0, &answer), 0);
}

TEST_F(Vst2WrapperTest, PluginSendsVendorCallsOnlyToAnOpenCapableHost)
{
    mEffect = Vst2PluginMain(&Vst2TestHost::Callback, &TestFactory);
    ASSERT_NE(mEffect, nullptr);
    NKSHostNotifier& notifier = CountingController::sLast->GetNKSHostNotifier();
    auto& host = Vst2TestHost::Get();
    host.mCanDo[NKSHostNotifier::kVst2Capability] = 1;
    EXPECT_FALSE(notifier.SendVendorCall19(1, 2)) << "not opened yet";

    Dispatch(Op::kOpen);
    EXPECT_TRUE(notifier.SendVendorCall19(1, 2));
    const auto calls = host.CallsOf(Vst2::HostOpcode::kVendorSpecific);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, 0x4B490013);
    EXPECT_EQ(calls[0].value, 2);

    host.mVendorSpecificAnswer = 2;
    EXPECT_FALSE(notifier.SendVendorCall22(7)) << "only an answer of 1 counts";
    host.mCanDo.clear();
    EXPECT_FALSE(notifier.SendVendorCall20(1, 2));
    EXPECT_EQ(host.CallsOf(Vst2::HostOpcode::kVendorSpecific).size(), 2u) << "no call without the capability";
}

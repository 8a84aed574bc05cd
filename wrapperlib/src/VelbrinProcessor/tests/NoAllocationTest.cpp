#include "LockCounter.h"
#include "ProcessingTestSupport.h"

#include "processor/QuarvelParameterLayout.h"
#include "processor/tests/AllocationCounter.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

using Processor::Testing::AllocationCounter;
namespace Layout = Processor::QuarvelLayout;

// The real editor processor, loaded by path from a module folder, in a slot of
// the mixer, driven by host blocks with parameter changes and notes.
class RealProcessingPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(kProcessorLibraryPath, mModuleFolder.Path() / "quarveleditorProcessor.so");
        SetProcessorLibraryFolder(mModuleFolder.Path().string());
        mList.AddDescriptor("C:\\Velbrin\\quarveleditorProcessor.dll", "Quarvel", true);
        mController.mDescriptors[48] = &mTable;
        const std::string base(Layout::kMorphableNames[0]);
        mA = mTable.AddHost(FloatDescriptor(base + "_A", base + "_A"));
        mB = mTable.AddHost(FloatDescriptor(base + "_B", base + "_B"));
        mMorphed = mTable.AddHost(FloatDescriptor(base + "_M", base + "_M"));
        mMorph = mTable.AddHost(FloatDescriptor("Morph", "Morph"));
        const std::uint32_t state = mTable.AddInternal(FloatDescriptor("Instance State", "Instance State"));
        ProcessingParamDescriptor note = FloatDescriptor("KeyboardNote1", "");
        note.mRouting = EngineRouting::NotSent;
        const std::uint32_t firstNote = mTable.AddInternal(note);
        for (int i = 1; i < 128; ++i)
            mTable.AddInternal(note);
        mController.mReserved[{0, "KeyboardNote1"}] = MakeSlotParamId(0, firstNote);
        mController.mValues[MakeSlotParamId(0, state)] = 1.0f; // this instance drives the shared tables
        mTable.BuildLists();

        mManager = std::make_unique<PlugInsManager>(mList);
        ASSERT_TRUE(mManager->Init(&mController));
        ASSERT_TRUE(mManager->LoadPlugInsFactories());
        TestSlotSource source(48, 0);
        source.mFloats[state] = 1.0f;
        ASSERT_TRUE(mManager->LoadPresetInSlot(mManager->GetActiveSlot(0), 0, source, {}));
        mData = std::make_unique<ProcessDataManager>();
        mData->SetUp(&mController, mManager.get());
        mData->OnSlotInstrumentChanged(0);
        // The message thread's timer is not part of the audio path.
        mData->stopTimer();
        mMixer = std::make_unique<PlugInsMixer>(*mData, *mManager);
        mMixer->SetSampleRate(44100.0f, std::nullopt);
        mMixer->SetActive(true);
    }
    void TearDown() override
    {
        mMixer.reset();
        mData.reset();
        mManager.reset();
        SetProcessorLibraryFolder("");
    }
    // One host block with changes of the layers and the morph and a note.
    void FillBlock(HostBlock& host, int block)
    {
        host.Clear();
        const double phase = (block % 10) / 10.0;
        host.AddParameter(MakeSlotParamId(0, mA), 3, 0.25 + phase * 0.1);
        host.AddParameter(MakeSlotParamId(0, mB), 7, 0.75 - phase * 0.1);
        host.AddParameter(MakeSlotParamId(0, mMorph), 100, phase);
        host.AddParameter(MakeSlotParamId(0, mMorph), 300, 1.0 - phase);
        host.AddNoteOn(10, static_cast<std::int16_t>(40 + block % 20), 0.8f);
        host.AddNoteOff(400, static_cast<std::int16_t>(40 + block % 20));
        host.SetPlaying(true, 120.0, block * 2.0);
    }

    TempFolder mModuleFolder;
    ProcessorDescriptors mList;
    TestController mController;
    TestDescriptors mTable;
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<ProcessDataManager> mData;
    std::unique_ptr<PlugInsMixer> mMixer;
    MixerSlotState mState;
    std::uint32_t mA = 0;
    std::uint32_t mB = 0;
    std::uint32_t mMorphed = 0;
    std::uint32_t mMorph = 0;
};

TEST_F(RealProcessingPath, MorphedValuesComeBackThroughTheOutputQueue)
{
    HostBlock host(512);
    FillBlock(host, 5);
    ASSERT_TRUE(mMixer->Process(host.Data(), mState));
    auto& queue = mData->GetStorage().mParamOutputQueue[0];
    bool morphedSeen = false;
    ParameterPacket packet;
    while (queue.Pop(packet))
        morphedSeen = morphedSeen || packet.mIndex == MakeSlotParamId(0, mMorphed);
    EXPECT_TRUE(morphedSeen);
    // The morphed value of A 0.3 and B 0.7 half-way is read back from the processor.
    float value = -1.0f;
    ASSERT_TRUE(mManager->GetHandler(0)->GetParameterValue(Layout::kFirstMorphed, &value));
    EXPECT_GE(value, 0.0f);
}

TEST_F(RealProcessingPath, ProcessingBlocksNeitherAllocateNorLock)
{
#if defined(QV_SANITIZE_BUILD)
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    HostBlock host(512);
    HostBlock large(6000); // runs in two pieces
    auto& queue = mData->GetStorage().mParamOutputQueue[0];
    // Warm-up: singletons and first-use paths are made here.
    for (int block = 0; block < 8; ++block)
    {
        FillBlock(host, block);
        ASSERT_TRUE(mMixer->Process(host.Data(), mState));
        ParameterPacket drained;
        while (queue.Pop(drained))
        {
        }
    }
    std::uint64_t allocations = 0;
    std::uint64_t locks = 0;
    for (int block = 0; block < 200; ++block)
    {
        HostBlock& current = block % 20 == 19 ? large : host;
        FillBlock(current, block);
        const float zero = 0.0f;
        // The controller's thread pushes a value meanwhile (outside the count).
        mData->PushParamDataFromProcessorNotify(MakeSlotParamId(0, mB), &zero, sizeof(float));
        LockCounter::Start();
        AllocationCounter::Start();
        const bool processed = mMixer->Process(current.Data(), mState);
        allocations += AllocationCounter::Stop();
        locks += LockCounter::Stop();
        ASSERT_TRUE(processed);
        ParameterPacket drained;
        while (queue.Pop(drained))
        {
        }
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(locks, 0u);
}

TEST(LockCounterCheck, AllocationCounterSeesThisProgramsAllocations)
{
#if defined(QV_SANITIZE_BUILD)
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    AllocationCounter::Start();
    auto value = std::make_unique<int>(1);
    EXPECT_GE(AllocationCounter::Stop(), 1u);
}

TEST(LockCounterCheck, CountsMutexesOfTheCountingThreadOnly)
{
    std::mutex mutex;
    LockCounter::Start();
    {
        std::lock_guard lock(mutex);
    }
    std::thread other([&] { std::lock_guard lock(mutex); });
    other.join();
    EXPECT_EQ(LockCounter::Stop(), 1u);
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

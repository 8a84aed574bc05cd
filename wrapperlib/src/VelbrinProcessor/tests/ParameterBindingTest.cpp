#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include <gtest/gtest.h>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// One slot running a journaled processor whose parameters are Alpha, Beta,
// Gamma, PresetLoading and AllOff, and an instrument of descriptors.
class BindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mList.AddDescriptor("/x/engine.dll", "Engine", true);
        mList.AddDescriptor("/x/other.dll", "Other", false);
        mController.mDescriptors[48] = &mTable;
        mManager = std::make_unique<PlugInsManager>(mList);
        ASSERT_TRUE(mManager->Init(&mController));
        TestProcessorConfig config;
        config.mNames = {"Alpha", "Beta", "Gamma", "PresetLoading", "AllOff"};
        auto factory = std::make_unique<ConfiguredFactory>(config, "TestEngine");
        mFactory = factory.get();
        ProcessorFactories factories;
        factories.mProcessorFactory = std::move(factory);
        mManager->InstallFactories(0, std::move(factories));
    }
    void PutProcessor()
    {
        mTable.BuildLists();
        ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(Slot(), 0, 48));
        mFactory->mJournal.mSetValues.clear();
    }
    SlotRecord& Slot() { return mManager->GetActiveSlot(0); }
    std::vector<std::pair<std::uint32_t, float>>& SetValues() { return mFactory->mJournal.mSetValues; }

    ProcessorDescriptors mList;
    TestController mController;
    TestDescriptors mTable;
    std::unique_ptr<PlugInsManager> mManager;
    ConfiguredFactory* mFactory = nullptr;
    TestSlotSource mSource{48, 0};
};

TEST_F(BindingTest, DescriptorsAreBoundByProcessorNameAndGetTheirValue)
{
    const std::uint32_t gain = mTable.AddHost(FloatDescriptor("Gain", "Beta"));
    const std::uint32_t hidden = mTable.AddInternal(FloatDescriptor("Hidden", "Gamma"));
    mController.mValues[MakeSlotParamId(0, gain)] = 0.3f;
    mController.mValues[MakeSlotParamId(0, hidden)] = 0.6f;
    PutProcessor();
    EXPECT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_FALSE(Slot().mNeedsBinding);
    EXPECT_EQ(mTable.At(gain).mProcessorParamId, 1);
    EXPECT_EQ(mTable.At(hidden).mProcessorParamId, 2);
    EXPECT_EQ(SetValues(), (std::vector<std::pair<std::uint32_t, float>>{{2, 0.6f}, {1, 0.3f}}));
    // Binding happens once per handler put in the slot.
    SetValues().clear();
    EXPECT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_TRUE(SetValues().empty());
}

TEST_F(BindingTest, PresetLoadingParameterIsNeverSentAsAValue)
{
    const std::uint32_t loading = mTable.AddInternal(FloatDescriptor("Loading", "PresetLoading"));
    PutProcessor();
    EXPECT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_EQ(mTable.At(loading).mRouting, EngineRouting::NotSent);
    EXPECT_TRUE(SetValues().empty());
}

TEST_F(BindingTest, UnknownParameterIsAnErrorUnlessBuiltIn)
{
    LogCapture log({"parameters"});
    mTable.mFirstHelper = 100; // built-in host parameters start at 100 - 94 = 6
    const std::uint32_t normal = mTable.AddHost(FloatDescriptor("Missing", "Missing"));
    for (int i = 1; i < 7; ++i)
        mTable.AddHost(FloatDescriptor("Filler" + std::to_string(i), ""));
    const std::uint32_t builtIn = mTable.AddHost(FloatDescriptor("BuiltIn", "NotInEngine"));
    PutProcessor();
    EXPECT_FALSE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_TRUE(log.Contains("param `Missing` not found in the engine `TestEngine`. Meaning VST not recognized"));
    EXPECT_FALSE(log.Contains("NotInEngine"));
    EXPECT_EQ(mTable.At(builtIn).mRouting, EngineRouting::NotSent);
    EXPECT_EQ(mTable.At(normal).mRouting, EngineRouting::Processor);
    EXPECT_TRUE(log.Contains("the parameter Filler1 did not provide processor_paramname informations and can't be "
                             "connected"));
}

TEST_F(BindingTest, SharedParameterWithoutPreProcessorIdSaysNullop)
{
    LogCapture log({"parameters"});
    ProcessingParamDescriptor shared = FloatDescriptor("Shared", "Nowhere");
    shared.mRouting = EngineRouting::Shared;
    mTable.AddHost(shared);
    PutProcessor();
    EXPECT_FALSE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_TRUE(log.Contains("param `Nowhere` with flag `SharedByPreAndProcessor` not found in the engine "
                             "`TestEngine`. PreProcessorParamId is: `nullop`. ProcessorParamId is: `-1`"));
}

TEST_F(BindingTest, NoInitialValueFlagBindsWithoutSending)
{
    ProcessingParamDescriptor quiet = FloatDescriptor("Quiet", "Alpha");
    quiet.mFlags = DescriptorFlags::kNoInitialValue;
    const std::uint32_t index = mTable.AddHost(quiet);
    PutProcessor();
    EXPECT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    EXPECT_EQ(mTable.At(index).mProcessorParamId, 0);
    EXPECT_TRUE(SetValues().empty());
}

TEST_F(BindingTest, DataParameterGetsTheControllersData)
{
    ProcessingParamDescriptor data = FloatDescriptor("Table", "Gamma");
    data.mIsData = true;
    data.mDefaultData = {9, 9};
    const std::uint32_t index = mTable.AddInternal(data);
    mController.mDataValues[MakeSlotParamId(0, index)] = {1, 2, 3};
    PutProcessor();
    EXPECT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    auto* processor = static_cast<TestProcessor*>(Slot().mHandler->GetProcessor());
    EXPECT_EQ(processor->mData.at(2), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(BindingTest, ValuesMarkedSendWhenChangedFollowTheChangedMarkAndSendAll)
{
    ProcessingParamDescriptor always = FloatDescriptor("Always", "Alpha");
    ProcessingParamDescriptor changedOnly = FloatDescriptor("ChangedOnly", "Beta");
    changedOnly.mFlags = DescriptorFlags::kSendWhenChangedOnly;
    mTable.AddHost(always);
    const std::uint32_t marked = mTable.AddHost(changedOnly);
    PutProcessor();
    ASSERT_TRUE(mManager->BindSlotParameters(Slot(), mSource));
    mSource.mFloats = {{0, 0.1f}, {marked, 0.2f}};
    auto sent = [&] {
        SetValues().clear();
        mManager->SendPresetValues(mSource, *Slot().mHandler, 0, {});
        return SetValues();
    };
    EXPECT_EQ(sent(), (std::vector<std::pair<std::uint32_t, float>>{{0, 0.1f}}));
    mSource.mChanged.insert(marked);
    EXPECT_EQ(sent().size(), 2u);
    mSource.mChanged.clear();
    mManager->SetSendAll(1);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(BindingTest, PresetIsAppliedBetweenRaisedAndLoweredPresetLoading)
{
    LogCapture log({"parameters"});
    const std::uint32_t loading = mTable.AddInternal(FloatDescriptor("Loading", "PresetLoading"));
    mTable.AddInternal(FloatDescriptor("VST3_CtrlAllSoundsOff", "AllOff"));
    const std::uint32_t gain = mTable.AddHost(FloatDescriptor("Gain", "Beta"));
    mController.mPresetLoadingIds[0] = static_cast<std::int32_t>(MakeSlotParamId(0, loading));
    mSource.mFloats[gain] = 0.8f;
    PutProcessor();
    int notifications = 0;
    PresetNotification notification{&notifications, [](void* count) { ++*static_cast<int*>(count); }, true};
    EXPECT_TRUE(mManager->LoadPresetInSlot(Slot(), 0, mSource, notification));
    EXPECT_EQ(notifications, 3);
    const auto& set = SetValues();
    ASSERT_GE(set.size(), 5u);
    EXPECT_EQ(set.front(), (std::pair<std::uint32_t, float>{3, 1.0f}));  // preset loading raised
    EXPECT_EQ(set[1], (std::pair<std::uint32_t, float>{4, 1.0f}));       // all sounds off
    EXPECT_EQ(set[2], (std::pair<std::uint32_t, float>{4, 0.0f}));
    EXPECT_NE(std::find(set.begin(), set.end(), std::pair<std::uint32_t, float>{1, 0.8f}), set.end());
    EXPECT_EQ(set.back(), (std::pair<std::uint32_t, float>{3, 0.0f}));   // and lowered
    EXPECT_TRUE(log.Contains("[XML] Binding between vst3 and engine parameters OK"));
    // One settling block ran offline over the processor's own block size.
    EXPECT_EQ(mFactory->mJournal.mBlockSizes.back(), 44u);
}

TEST_F(BindingTest, ReadBackReadsChangedValuesAndSkipsIdZero)
{
    ProcessingParamDescriptor first = FloatDescriptor("First", "Alpha"); // processor id 0: never read back
    first.mFlags = 0x1;
    ProcessingParamDescriptor watched = FloatDescriptor("Watched", "Beta");
    watched.mFlags = 0x2;
    ProcessingParamDescriptor other = FloatDescriptor("Other", "Gamma");
    mTable.AddHost(first);
    mTable.AddHost(watched);
    mTable.AddHost(other);
    PutProcessor();
    ASSERT_TRUE(mManager->LoadPresetInSlot(Slot(), 0, mSource, {}));
    const auto& tables = mManager->GetLiveReadBackTables(0);
    ASSERT_EQ(tables.mFirst.size(), 1u);
    EXPECT_EQ(tables.mFirst[0].mProcessorId, 1u);
    ASSERT_EQ(tables.mSecond.size(), 1u);
    auto* processor = static_cast<TestProcessor*>(Slot().mHandler->GetProcessor());
    processor->mValues[1] = 0.42f;
    processor->mValues[2] = 0.17f;
    EXPECT_FALSE(mManager->TakeNewOutputFlag());
    EXPECT_TRUE(mManager->ReadBackSlotValues(0));
    EXPECT_TRUE(mManager->TakeNewOutputFlag());
    EXPECT_FALSE(mManager->TakeNewOutputFlag());
    EXPECT_FLOAT_EQ(mManager->GetLiveReadBackTables(0).mFirst[0].mFloat, 0.42f);
    EXPECT_NE(mManager->GetLiveReadBackTables(0).mSecond[0].mFloat, 0.17f);
    mController.mFullReadBack[0] = true;
    EXPECT_TRUE(mManager->ReadBackSlotValues(0));
    EXPECT_FLOAT_EQ(mManager->GetLiveReadBackTables(0).mSecond[0].mFloat, 0.17f);
    std::vector<std::uint32_t> visited;
    mManager->VisitReadBackValues(0, [&](const PlugInsManager::ReadBackEntry& entry) {
        visited.push_back(entry.mProcessorId);
    });
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(BindingTest, ReadBackOfASlotBeyondTheSlotsOrEmptyIsRefused)
{
    PutProcessor();
    EXPECT_EQ(mManager->GetSlotCount(), 3u);
    EXPECT_FALSE(mManager->ReadBackSlotValues(3));
    EXPECT_FALSE(mManager->ReadBackSlotValues(1));
    EXPECT_TRUE(mManager->ReadBackSlotValues(0));
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

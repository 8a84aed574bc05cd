#include "ProcessingTestSupport.h"

#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/PrePlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Velbrin::WrapperLib::Testing
{
namespace
{

// The plug-in module's folder holds the processor library, as in the bundle.
class RealLibraryManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { SetProcessorLibraryFolder(mModuleFolder.Path().string()); }
    void TearDown() override { SetProcessorLibraryFolder(""); }
    void PutLibraryInModuleFolder(const std::string& name = "quarveleditorProcessor.so")
    {
        std::filesystem::copy_file(kProcessorLibraryPath, mModuleFolder.Path() / name);
    }

    TempFolder mModuleFolder;
    ProcessorDescriptors mList;
    TestController mController;
};

TEST_F(RealLibraryManagerTest, LoadsTheProcessorLibraryBesideTheModule)
{
    PutLibraryInModuleFolder();
    ASSERT_TRUE(mList.AddDescriptor("C:\\Program Files\\Velbrin\\quarveleditorProcessor.dll", "Quarvel", true));
    PlugInsManager manager(mList);
    ASSERT_TRUE(manager.Init(&mController));
    EXPECT_EQ(manager.GetSlotCount(), 1u);
    ASSERT_TRUE(manager.LoadPlugInsFactories());
    PlugInHandler* handler = manager.GetHandler(0);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsUsable());
    EXPECT_EQ(handler->GetVersion(), 7u);
    EXPECT_EQ(handler->GetInfo().mParameterNumber, 640u);
    EXPECT_EQ(handler->GetNameToIdMap().at("Morph"), 636u);
    EXPECT_EQ(manager.GetActiveSlot(0).mAppliedSampleRate, 44100.0f);
    EXPECT_TRUE(manager.GetActiveSlot(0).mNeedsBinding);
}

TEST_F(RealLibraryManagerTest, MissingLibraryFailsCleanly)
{
    LogCapture log({"process", "internal"});
    ASSERT_TRUE(mList.AddDescriptor("C:\\Velbrin\\quarveleditorProcessor.dll", "Quarvel", true));
    PlugInsManager manager(mList);
    ASSERT_TRUE(manager.Init(&mController));
    EXPECT_FALSE(manager.LoadPlugInsFactories());
    const std::string expected = (mModuleFolder.Path() / "quarveleditorProcessor.so").string();
    EXPECT_TRUE(log.Contains("Library not found - Path = " + expected));
    EXPECT_TRUE(log.Contains("could not load the engine \n[LOG] ## processor_name.c_str() = Quarvel"));
    EXPECT_EQ(manager.GetHandler(0), nullptr);
}

TEST_F(RealLibraryManagerTest, LibraryElsewhereThanTheModuleFolderIsNotLoaded)
{
    // The descriptor names a real library, but outside the module's folder.
    ASSERT_TRUE(mList.AddDescriptor(kProcessorLibraryPath, "Quarvel", true));
    PlugInsManager manager(mList);
    ASSERT_TRUE(manager.Init(&mController));
    EXPECT_FALSE(manager.LoadPlugInsFactories());
    EXPECT_EQ(manager.GetHandler(0), nullptr);
}

TEST_F(RealLibraryManagerTest, DotSlashNameIsFoundWithoutIt)
{
    PutLibraryInModuleFolder();
    ASSERT_TRUE(mList.AddDescriptor("./quarveleditorProcessor.so", "Quarvel", true));
    PlugInsManager manager(mList);
    ASSERT_TRUE(manager.Init(&mController));
    EXPECT_TRUE(manager.LoadPlugInsFactories());
    EXPECT_NE(manager.GetHandler(0), nullptr);
}

TEST_F(RealLibraryManagerTest, SecondLoadIsSkippedAndSecondInitRefused)
{
    LogCapture log({"internal", "description"});
    PutLibraryInModuleFolder();
    PutLibraryInModuleFolder("second.so");
    mList.AddDescriptor("/x/quarveleditorProcessor.dll", "Quarvel", true);
    mList.AddDescriptor("/x/second.dll", "Second", false);
    PlugInsManager manager(mList);
    ASSERT_TRUE(manager.Init(&mController));
    EXPECT_EQ(manager.GetSlotCount(), 3u);
    ASSERT_TRUE(manager.LoadPlugInsFactories());
    EXPECT_TRUE(manager.LoadPlugInsFactories());
    EXPECT_TRUE(log.Contains("Plugins already loaded, no need to reload"));
    EXPECT_FALSE(manager.Init(&mController));
    EXPECT_TRUE(log.Contains("twice the same \n[LOG] ## desc.mProcessorId = 0\n[LOG] ## desc.mProcessorInstanceName = "
                             "Quarvel ProcessorDescriptor state:\n ProcessorDescriptor idx0"));
}

// Processors from factories installed directly, with journals.
class ManagerTest : public ::testing::Test
{
protected:
    ConfiguredFactory* Install(std::int32_t index, TestProcessorConfig config = {}, bool withPre = false)
    {
        auto factory = std::make_unique<ConfiguredFactory>(config, "Engine" + std::to_string(index));
        ConfiguredFactory* raw = factory.get();
        ProcessorFactories factories;
        factories.mProcessorFactory = std::move(factory);
        if (withPre)
        {
            auto pre = std::make_unique<ConfiguredFactory>(config, "Pre" + std::to_string(index));
            mPreFactories.push_back(pre.get());
            factories.mPreProcessorFactory = std::move(pre);
        }
        mManager->InstallFactories(index, std::move(factories));
        return raw;
    }
    void Start(std::size_t processors)
    {
        for (std::size_t i = 0; i < processors; ++i)
            mList.AddDescriptor("/x/engine" + std::to_string(i) + ".dll", "Engine" + std::to_string(i), i == 0);
        mManager = std::make_unique<PlugInsManager>(mList);
        ASSERT_TRUE(mManager->Init(&mController));
    }

    ProcessorDescriptors mList;
    TestController mController;
    std::unique_ptr<PlugInsManager> mManager;
    std::vector<ConfiguredFactory*> mPreFactories;
};

TEST_F(ManagerTest, SameProcessorInTheSlotOnlyReappliesTheSetUp)
{
    Start(1);
    ConfiguredFactory* factory = Install(0);
    SlotRecord& slot = mManager->GetActiveSlot(0);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 48));
    PlugInHandler* handler = slot.mHandler.get();
    EXPECT_EQ(factory->mJournal.Count("SetUpProcessing"), 1u);
    mManager->SetSampleRate(48000.0f);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 48));
    EXPECT_EQ(slot.mHandler.get(), handler);
    EXPECT_EQ(factory->mJournal.Count("SetUpProcessing"), 2u);
    EXPECT_EQ(slot.mAppliedSampleRate, 48000.0f);
}

TEST_F(ManagerTest, EmptyingASlotReturnsItsHandlerToTheCacheForLater)
{
    Start(1);
    ConfiguredFactory* factory = Install(0);
    mManager->SetCacheCapacity(2);
    mManager->SetCachePlan({{0, {1, 2}}});
    SlotRecord& slot = mManager->GetActiveSlot(0);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 48));
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, -1, 0));
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot.mProcessorIndex, -1);
    EXPECT_EQ(mManager->CountCachedHandlers(), 1u);
    EXPECT_EQ(factory->mJournal.mEnterCache, 1);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 48));
    EXPECT_EQ(mManager->CountCachedHandlers(), 0u);
    EXPECT_EQ(factory->mJournal.mLeaveCache, 1);
    EXPECT_EQ(factory->mJournal.Count("Initialize"), 1u) << "taken from the cache, not created";
}

TEST_F(ManagerTest, WithoutCacheOnlyTheMainProcessorIsKept)
{
    Start(2);
    ConfiguredFactory* main = Install(0);
    ConfiguredFactory* other = Install(1);
    mManager->SetCacheCapacity(0);
    SlotRecord& slot0 = mManager->GetActiveSlot(0);
    SlotRecord& slot1 = mManager->GetActiveSlot(1);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot1, 1, 60));
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot1, -1, 0));
    EXPECT_EQ(other->mJournal.mDestroyed, 1);
    EXPECT_EQ(mManager->CountCachedHandlers(), 0u);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot0, 0, 48));
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot0, -1, 0));
    EXPECT_EQ(main->mJournal.mDestroyed, 0);
    EXPECT_EQ(mManager->CountCachedHandlers(), 1u);
}

TEST_F(ManagerTest, CacheFillCreatesWhatThePlanStillWants)
{
    Start(1);
    ConfiguredFactory* factory = Install(0);
    mManager->SetCacheCapacity(4);
    mManager->SetCachePlan({{0, {2, 3}}});
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(mManager->GetActiveSlot(0), 0, 48));
    mManager->UpdateEngineCache();
    EXPECT_EQ(mManager->CountCachedHandlers(), 1u);
    EXPECT_EQ(factory->mJournal.Count("Initialize"), 2u);
    EXPECT_EQ(factory->mJournal.mEnterCache, 1);
    // Wanted beyond the maximum is held to the maximum.
    mManager->SetCachePlan({{0, {5, 2}}});
    mManager->UpdateEngineCache();
    EXPECT_EQ(mManager->GetCachePlan().at(0).mWanted, 2u);
    EXPECT_EQ(mManager->CountHandlers(0), 2u);
}

TEST_F(ManagerTest, InstrumentSixteenInitialisesWithTheFirstRecordOnly)
{
    Start(1);
    Install(0);
    SlotRecord& slot = mManager->GetActiveSlot(0);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 16));
    EXPECT_EQ(slot.mHandler->GetVersion(), 0u);
}

TEST_F(ManagerTest, OnlyTheFirstMultiHandlerGetsThePreProcessor)
{
    Start(2);
    Install(0, {}, true);
    mManager->SetCacheCapacity(4);
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(mManager->GetActiveSlot(0), 0, 48));
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(mManager->GetActiveSlot(1), 0, 48));
    ASSERT_NE(mManager->GetPreHandler(), nullptr);
    EXPECT_TRUE(mManager->GetHandler(0)->HasPreProcessor());
    EXPECT_FALSE(mManager->GetHandler(1)->HasPreProcessor());
    EXPECT_EQ(mManager->GetPreHandler()->GetOffset(), 3u);
}

TEST_F(ManagerTest, FactoryMissingForTheIndexIsLogged)
{
    LogCapture log({"process"});
    Start(1);
    SlotRecord& slot = mManager->GetActiveSlot(0);
    EXPECT_FALSE(mManager->CreateHandlerInSlot(slot, 5, false));
    EXPECT_TRUE(log.Contains("invalid processorid 5 for mPlugInFactories"));
    mManager->InstallFactories(0, ProcessorFactories{});
    EXPECT_FALSE(mManager->CreateHandlerInSlot(slot, 0, false));
    EXPECT_TRUE(log.Contains("invalid handler 0 for mPlugInFactories"));
}

TEST_F(ManagerTest, FailedInitialisationLeavesTheHandlerInTheSlot)
{
    LogCapture log({"internal"});
    Start(1);
    TestProcessorConfig config;
    config.mInitializeResult = false;
    Install(0, config);
    SlotRecord& slot = mManager->GetActiveSlot(0);
    EXPECT_FALSE(mManager->PutProcessorInstanceInSlot(slot, 0, 48));
    ASSERT_NE(slot.mHandler, nullptr);
    EXPECT_FALSE(slot.mHandler->IsUsable());
    EXPECT_TRUE(log.Contains("could not init the engine Engine0"));
}

TEST_F(ManagerTest, ControllerLockWaitsForTheAudioSideAndStopsItTakingTheSlot)
{
    Start(1);
    ASSERT_TRUE(mManager->TryLockProcessingFromAudio(0));
    std::atomic<bool> locked{false};
    std::thread controller([&] {
        mManager->LockProcessing(0);
        locked = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(locked.load());
    EXPECT_TRUE(mManager->mSlotBusy[0].load());
    mManager->mSlotLock[0].store(0); // the audio side ends its block
    controller.join();
    EXPECT_TRUE(locked.load());
    EXPECT_EQ(mManager->mSlotLock[0].load(), 2);
    EXPECT_FALSE(mManager->TryLockProcessingFromAudio(0));
    mManager->UnlockProcessing(0);
    EXPECT_TRUE(mManager->TryLockProcessingFromAudio(0));
}

} // namespace
} // namespace Velbrin::WrapperLib::Testing

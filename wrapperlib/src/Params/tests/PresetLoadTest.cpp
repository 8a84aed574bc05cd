// Loading presets: the asynchronous loader's queue and worker, and the two steps of a
// load (values written by the loader, the load finished on the message thread), with a
// real JUCE message loop, real preset files and a controller double.
#include "wrapperlib/src/Params/AsyncPresetLoader.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/PresetParamWrapper.h"

#include "ControllerDouble.h"
#include "jucevelbrinlib/src/Preset/tests/PresetManagerDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Velbrin::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using JuceVelbrinLib::PresetData;
using JuceVelbrinLib::PresetDataId;
using JuceVelbrinLib::PresetLoadRequest;
using JuceVelbrinLib::Test::BrowserDouble;
using JuceVelbrinLib::Test::ListenerDouble;
namespace fs = std::filesystem;

constexpr std::int32_t kLoadInstrument = 80;
const std::uint32_t kLevel = InternalParamIds::MakeInternalId(0);

// Holds the worker inside a load until the test opens it.
class Gate {
public:
    void Close()
    {
        std::lock_guard lock(mMutex);
        mOpen = false;
    }
    void Open()
    {
        {
            std::lock_guard lock(mMutex);
            mOpen = true;
        }
        mChanged.notify_all();
    }
    void Pass()
    {
        std::unique_lock lock(mMutex);
        ++mWaiting;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
        --mWaiting;
    }
    bool WaitUntilHeld()
    {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(5), [this] { return mWaiting > 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = true;
    int mWaiting = 0;
};

class ResultListener : public JuceVelbrinLib::IPresetLoadResultListener {
public:
    void OnPresetLoadResult(int code) override
    {
        mCodes.push_back(code);
        mThreads.push_back(std::this_thread::get_id());
    }
    std::vector<int> mCodes;
    std::vector<std::thread::id> mThreads;
};

class PresetLoadTest : public JuceVelbrinLib::Test::PresetManagerFixture {
protected:
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        Configure(FileConfiguration("preset debug\ntiming debug\ninternal debug\n"));
        FileTestInstrument(kLoadInstrument, {TestParam{"Level"}, TestParam{"Cutoff", false}});
        mController = std::make_unique<ControllerDouble>(kLoadInstrument);
        mController->mBankOfThread = [] { return IsPresetLoaderThread() ? kAlternateBank : kLiveBank; };
        mController->mOnPrepare = [this] { mGate.Pass(); };
        mManager = std::make_unique<PresetManager>(mController.get());
        mController->mManager = mManager.get();
        auto browser = std::make_unique<BrowserDouble>();
        mBrowser = browser.get();
        mBrowser->mDatabasePath = (mRoot.Path() / "db" / "presets.db").string();
        mBrowser->mResultListener = &mResults;
        mManager->SetPresetBrowserController(std::move(browser));
        mManager->AddListener(&mListener);
    }
    void TearDown() override
    {
        mGate.Open();
        mManager.reset();
        PresetManagerFixture::TearDown();
    }

    // A preset file at presets/<pack>/<name> whose "Level" is `level`; a container preset
    // (instrument 60 with one child) makes the loader prepare the child's instrument,
    // which is where the gate can hold the worker.
    std::string WritePreset(const std::string& name, float level, bool container = false,
                            const std::string& version = "")
    {
        PresetData preset(MakeId(name, "Bank", container ? 60 : 48));
        preset.mId.mVersion = version;
        if (container)
            preset.mSlots = {MakeId("Child", "Bank", 48)};
        preset.mParameters["Level"] = level;
        const fs::path path = mRoot.Path() / "presets" / "Bank" / name;
        EXPECT_TRUE(PresetData::WritePresetFile(path.string(), preset));
        return path.string();
    }
    static PresetLoadRequest Request(const std::string& path, int background = 1, int slot = 0)
    {
        PresetLoadRequest request;
        request.mPresetKey = path;
        request.mSlot = slot;
        request.mBackground = background;
        return request;
    }
    AsyncPresetLoader& Loader() { return mManager->GetAsyncLoader(); }
    bool Idle() { return !Loader().IsLoading() && Loader().GetNbQueued() == 0 && !mManager->IsDeferredLoadPending(); }
    // Runs the message loop until the current preset is `name` and the loader is idle.
    bool RunUntilLoaded(const std::string& name, int limitMs = 5000)
    {
        return RunUntil([&] { return mManager->GetCurrentPreset().mId.mName == name && Idle(); }, limitMs);
    }
    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (const std::string& call : mBrowser->mCalls)
            if (call.rfind("loaded ", 0) == 0)
                names.push_back(call.substr(7));
        return names;
    }
    // Waits, without running the message loop, until a step 2 is pending.
    bool WaitForPendingStepTwo()
    {
        for (int i = 0; i < 1000 && !mManager->IsDeferredLoadPending(); ++i)
            juce::Thread::sleep(2);
        return mManager->IsDeferredLoadPending();
    }
    bool WaitForPreparedKey(const std::string& key)
    {
        for (int i = 0; i < 1000 && Loader().GetPreparedPresetKey() != key; ++i)
            juce::Thread::sleep(2);
        return Loader().GetPreparedPresetKey() == key;
    }
    std::size_t CountLog(const std::string& text)
    {
        const auto lines = mSink.Lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    std::size_t CountCalls(const std::string& call)
    {
        const auto calls = mController->Calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }

    Gate mGate;
    std::unique_ptr<ControllerDouble> mController;
    std::unique_ptr<PresetManager> mManager;
    BrowserDouble* mBrowser = nullptr;
    ResultListener mResults;
    ListenerDouble mListener;
};

// ---- The queue -------------------------------------------------------------------------

TEST(PresetLoaderQueueTest, BatchesKeepTheNewestRequestOfEachSlot)
{
    struct Case {
        std::vector<std::pair<int, std::string>> mQueue; // slot, key, oldest first
        std::array<std::string, 3> mBatch;
    };
    const Case cases[] = {
        {{{1, "A"}, {0, "B"}, {2, "C"}}, {"B", "", "C"}},
        {{{0, "A"}, {0, "B"}}, {"B", "", ""}},
        {{{3, "A"}}, {"", "", ""}},
        {{{2, "A"}, {1, "B"}, {2, "C"}}, {"", "B", "C"}},
        {{{1, "A"}, {2, "B"}, {0, "C"}, {1, "D"}}, {"C", "D", ""}},
    };
    for (const Case& test : cases) {
        AsyncPresetLoader::Batch batch;
        for (const auto& [slot, key] : test.mQueue) {
            PresetLoadRequest request;
            request.mSlot = slot;
            request.mPresetKey = key;
            batch = AsyncPresetLoader::CoalesceRequests(batch, request);
        }
        for (std::size_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ(batch[slot] ? batch[slot]->mPresetKey : "", test.mBatch[slot]) << slot;
    }
}

TEST_F(PresetLoadTest, ABackgroundLoadWritesTheAlternateBankAndIsFinishedOnTheMessageThread)
{
    const std::string path = WritePreset("Init", 0.25f);
    Loader().RequestPresetLoad(Request(path));
    ASSERT_TRUE(RunUntilLoaded("Init"));
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel, kAlternateBank), 0.25f);
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel, kLiveBank), 0.25f); // made live by step 2
    EXPECT_THAT(LoadedNames(), ElementsAre("Init"));
    ASSERT_TRUE(RunUntil([&] { return !mResults.mCodes.empty(); }));
    EXPECT_THAT(mResults.mCodes, ElementsAre(0));
    EXPECT_EQ(mResults.mThreads[0], std::this_thread::get_id());
    EXPECT_EQ(CountLog("Load \"Init\" Step 1 Async : "), 1u);
    EXPECT_EQ(CountLog("Load \"Init\" Step 2 : "), 1u);
    EXPECT_THAT(mBrowser->mCalls, Contains("background finished"));
    EXPECT_THAT(mListener.mEvents, Contains("loading finished"));
    EXPECT_FALSE(mManager->IsModified());
}

TEST_F(PresetLoadTest, StepTwoHandsTheLoadOverToTheProcessingSideInOrder)
{
    mController->mProcessing = true;
    const std::string path = WritePreset("Proc", 0.5f);
    Loader().RequestPresetLoad(Request(path));
    ASSERT_TRUE(RunUntilLoaded("Proc"));
    const auto calls = mController->Calls();
    const auto first = std::find(calls.begin(), calls.end(), "switch 48 0 0 bank 1");
    ASSERT_NE(first, calls.end());
    EXPECT_THAT(std::vector<std::string>(first, calls.end()),
                ElementsAre("switch 48 0 0 bank 1", "apply pending", "reconcile 0", "begin undo 0", "forget mappings",
                            "lock 0", "clear request 0 keep ready", "clear request 1 keep ready",
                            "clear request 2 keep ready", "commit 0 alternate", "actions 0", "samples 0",
                            "processors 0", "unlock 0", "refresh 0 4", "end undo", "restart component"));
    // Step 1 held the processing of slot 0 while it wrote the values.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), first),
                ElementsAre("apply pending", "suspend 0", "clear request 0", "resume", "ensure 0 1 80"));
    EXPECT_THAT(mBrowser->mCalls, Contains("keyboard"));
}

TEST_F(PresetLoadTest, ASlotLoadWaitsBrieflyForTheSlotsNewInstrument)
{
    mController->mProcessing = true;
    mController->mKeys[kLiveBank][1] = kLoadInstrument;
    mController->mKeys[kAlternateBank][1] = kLoadInstrument;
    const std::string path = WritePreset("Slot", 0.5f);
    Loader().RequestPresetLoad(Request(path, 1, 1));
    ASSERT_TRUE(RunUntilLoaded("Slot"));
    const auto calls = mController->Calls();
    const auto request = std::find(calls.begin(), calls.end(), "request switch 1 48");
    ASSERT_NE(request, calls.end());
    EXPECT_EQ(*(request + 1), "resume");
    EXPECT_THAT(calls, Contains("clear request 1 keep ready"));
    EXPECT_THAT(calls, Not(Contains("forget mappings")));
    EXPECT_THAT(mBrowser->mCalls, Contains("background finished slot"));
}

TEST_F(PresetLoadTest, ManyRapidRequestsLoadTheLastOneChosen)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i)
        paths.push_back(WritePreset("P" + std::to_string(i), static_cast<float>(i) / 100.0f));
    for (const std::string& path : paths)
        Loader().RequestPresetLoad(Request(path));
    ASSERT_TRUE(RunUntilLoaded("P29"));
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel), 0.29f);
    const auto loaded = LoadedNames();
    EXPECT_EQ(loaded.back(), "P29");
    EXPECT_LT(loaded.size(), 30u); // requests that a newer one superseded were skipped
}

TEST_F(PresetLoadTest, AFullQueueNeverLosesTheNewestRequest)
{
    mGate.Close();
    Loader().RequestPresetLoad(Request(WritePreset("Held", 0.1f, true)));
    ASSERT_TRUE(mGate.WaitUntilHeld());
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i)
        paths.push_back(WritePreset("Q" + std::to_string(i), static_cast<float>(i) / 100.0f));
    for (const std::string& path : paths) {
        Loader().RequestPresetLoad(Request(path));
        EXPECT_LE(Loader().GetNbQueued(), 10u);
    }
    mGate.Open();
    ASSERT_TRUE(RunUntilLoaded("Q10"));
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel), 0.10f);
    EXPECT_THAT(LoadedNames(), Not(Contains("Held"))); // superseded while it was held
}

TEST_F(PresetLoadTest, AQueuedRequestSupersedesALoadOfItsSlotOrOfTheWholePreset)
{
    auto* wrapper = mManager->GetPresetParamWrapper();
    PresetData data;
    const std::string path = WritePreset("Slot1", 0.3f);
    ASSERT_EQ(Loader().InitPresetToLoad(Request(path, 1, 1), data, false), 0);

    mGate.Close();
    Loader().RequestPresetLoad(Request(WritePreset("Held", 0.1f, true)));
    ASSERT_TRUE(mGate.WaitUntilHeld());
    Loader().RequestPresetLoad(Request(WritePreset("Slot2", 0.2f), 1, 2));
    EXPECT_NE(Loader().TryLoadPreset(data, Request(path, 1, 1), wrapper), 2);
    EXPECT_EQ(Loader().TryLoadPreset(data, Request(path, 1, 2), wrapper), 2);
    mGate.Open();
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));

    mGate.Close();
    Loader().RequestPresetLoad(Request(WritePreset("Held again", 0.1f, true)));
    ASSERT_TRUE(mGate.WaitUntilHeld());
    Loader().RequestPresetLoad(Request(WritePreset("Whole", 0.4f)));
    EXPECT_EQ(Loader().TryLoadPreset(data, Request(path, 1, 1), wrapper), 2);
    mGate.Open();
    ASSERT_TRUE(RunUntilLoaded("Whole"));
}

TEST_F(PresetLoadTest, ASynchronousRequestWaitsForTheRunningLoadDropsTheQueueAndLoadsOnItsThread)
{
    mGate.Close();
    Loader().RequestPresetLoad(Request(WritePreset("Held", 0.1f, true)));
    ASSERT_TRUE(mGate.WaitUntilHeld());
    Loader().RequestPresetLoad(Request(WritePreset("Queued", 0.2f)));
    const std::string sync = WritePreset("Sync", 0.3f);
    std::thread::id loadThread;
    std::thread requester([&] {
        Loader().RequestPresetLoad(Request(sync, 0));
        loadThread = std::this_thread::get_id();
    });
    juce::Thread::sleep(50);
    EXPECT_TRUE(Loader().IsLoading()); // the requester waits for it
    mGate.Open();
    requester.join();
    ASSERT_TRUE(RunUntilLoaded("Sync")); // step 2 of a request from another thread is posted
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel), 0.3f);
    EXPECT_THAT(LoadedNames(), ElementsAre("Sync"));
    EXPECT_EQ(CountLog("Load \"Sync\" Step 1 Sync : "), 1u);
    RunLoop(100);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Sync"); // the queued request never loads
}

TEST_F(PresetLoadTest, StoppingTheWorkerDuringALoadEndsItAndNothingQueuedLoads)
{
    mGate.Close();
    Loader().RequestPresetLoad(Request(WritePreset("Held", 0.1f, true)));
    ASSERT_TRUE(mGate.WaitUntilHeld());
    Loader().RequestPresetLoad(Request(WritePreset("Queued", 0.2f)));
    std::thread opener([this] {
        juce::Thread::sleep(50);
        mGate.Open();
    });
    Loader().StopWorker();
    opener.join();
    EXPECT_FALSE(Loader().IsRunning());
    RunLoop(100);
    EXPECT_TRUE(LoadedNames().empty());
    EXPECT_EQ(CountCalls("commit 0 alternate"), 0u);
}

TEST_F(PresetLoadTest, TwoBackgroundRequestsInARowFinishOnlyTheSecond)
{
    Loader().RequestPresetLoad(Request(WritePreset("First", 0.1f)));
    ASSERT_TRUE(WaitForPendingStepTwo()); // the loop does not run: the first's step 2 waits
    const std::string second = WritePreset("Second", 0.2f);
    Loader().RequestPresetLoad(Request(second));
    ASSERT_TRUE(WaitForPreparedKey(second));
    ASSERT_TRUE(RunUntilLoaded("Second"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Second"));
    EXPECT_EQ(CountCalls("commit 0 alternate"), 1u);
}

TEST_F(PresetLoadTest, ASynchronousRequestWhileALoadWaitsForItsStepTwoNeverHangsAndLoadsLast)
{
    Loader().RequestPresetLoad(Request(WritePreset("First", 0.1f)));
    ASSERT_TRUE(WaitForPendingStepTwo());
    const std::string second = WritePreset("Second", 0.2f);
    Loader().RequestPresetLoad(Request(second)); // its step 1 waits for the first's step 2
    ASSERT_TRUE(WaitForPreparedKey(second));
    const auto start = std::chrono::steady_clock::now();
    Loader().RequestPresetLoad(Request(WritePreset("Sync", 0.3f), 0)); // on the message thread
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Sync");
    EXPECT_FLOAT_EQ(mController->ValueOf(kLevel), 0.3f);
    RunLoop(100);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Sync");
    EXPECT_EQ(LoadedNames().back(), "Sync");
}

TEST_F(PresetLoadTest, ASynchronousRequestWhileAStepTwoIsPendingFinishesThatLoadFirst)
{
    Loader().RequestPresetLoad(Request(WritePreset("First", 0.1f)));
    ASSERT_TRUE(WaitForPendingStepTwo());
    Loader().RequestPresetLoad(Request(WritePreset("Sync", 0.3f), 0));
    EXPECT_THAT(LoadedNames(), ElementsAre("First", "Sync"));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Sync");
}

TEST_F(PresetLoadTest, ALoadAskedForOnTheMessageThreadWhileAStepTwoIsPendingIsAnsweredAndIgnored)
{
    Loader().RequestPresetLoad(Request(WritePreset("First", 0.1f)));
    ASSERT_TRUE(WaitForPendingStepTwo());
    PresetData other(MakeId("Other", "Bank", 48));
    EXPECT_TRUE(mManager->LoadPresetData(other, Request("other", 0)));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "");
    ASSERT_TRUE(RunUntilLoaded("First"));
}

TEST_F(PresetLoadTest, DestroyingTheManagerWhileAStepTwoIsPostedDropsIt)
{
    Loader().RequestPresetLoad(Request(WritePreset("Late", 0.1f)));
    ASSERT_TRUE(WaitForPendingStepTwo());
    mController->mManager = nullptr;
    mManager.reset();
    RunLoop(150); // the posted step 2 and the posted result find nobody
    EXPECT_EQ(CountCalls("commit 0 alternate"), 0u);
    EXPECT_TRUE(mResults.mCodes.empty());
}

TEST_F(PresetLoadTest, APresetOfANewerVersionIsRefusedAndItsUndoRecordCancelled)
{
    const std::string newer = WritePreset("Newer", 0.9f, false, "3.2");
    Loader().RequestPresetLoad(Request(newer, 0));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "");
    EXPECT_THAT(mController->Calls(), ElementsAre("begin undo 0", "ensure 0 0 80", "cancel undo"));
    EXPECT_FALSE(mController->mRecordOpen);
    EXPECT_TRUE(mController->mUndo.IsEnabled());
    EXPECT_FALSE(Loader().OwnsUndoRecord());

    const std::string close = WritePreset("Close", 0.4f, false, "3.1.5");
    Loader().RequestPresetLoad(Request(close, 0));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Close");
    EXPECT_FALSE(mController->mRecordOpen);
    ASSERT_EQ(mController->mUndo.GetNbTransactions(), 1u);
    EXPECT_EQ(mController->mUndo.GetTransactionName(1), "Preset Load : Close");
}

TEST_F(PresetLoadTest, AnUnreadablePresetIsRefusedWithItsCode)
{
    Loader().RequestPresetLoad(Request((mRoot.Path() / "missing").string(), 0));
    EXPECT_THAT(mController->Calls(), ElementsAre("begin undo 0", "cancel undo"));
    Loader().RequestPresetLoad(Request((mRoot.Path() / "missing").string()));
    ASSERT_TRUE(RunUntil([&] { return !mResults.mCodes.empty(); }));
    EXPECT_THAT(mResults.mCodes, ElementsAre(1));
    EXPECT_FALSE(Loader().IsPresetPrepared());
}

TEST_F(PresetLoadTest, UndoingALoadReloadsTheReplacedPresetFromATemporaryFile)
{
    Loader().RequestPresetLoad(Request(WritePreset("Before", 0.1f), 0));
    juce::Thread::sleep(130); // out of the undo system's guard after a change
    Loader().RequestPresetLoad(Request(WritePreset("After", 0.2f), 0));
    ASSERT_EQ(mController->mUndo.GetNbTransactions(), 2u);
    juce::Thread::sleep(130);
    mController->mUndo.Undo();
    ASSERT_EQ(mBrowser->mLoadedPaths.size(), 1u);
    EXPECT_EQ(fs::path(mBrowser->mLoadedPaths[0]).filename(), "Before");
    EXPECT_TRUE(mBrowser->mLoadedFileExisted[0]); // readable during the call
    EXPECT_FALSE(fs::exists(mBrowser->mLoadedPaths[0])); // and gone afterwards
    EXPECT_FALSE(mManager->IsLoadingFromHistory());
}

TEST_F(PresetLoadTest, ABackgroundLoadIsModifiedWhenAskedOrWhenAnActionChangedAValue)
{
    Loader().RequestPresetLoad(Request(WritePreset("Plain", 0.1f)));
    ASSERT_TRUE(RunUntilLoaded("Plain"));
    EXPECT_FALSE(mManager->IsModified());
    mController->mActionsChange = true;
    Loader().RequestPresetLoad(Request(WritePreset("Acted", 0.2f)));
    ASSERT_TRUE(RunUntilLoaded("Acted"));
    EXPECT_TRUE(mManager->IsModified());
    mController->mActionsChange = false;
    PresetLoadRequest marked = Request(WritePreset("Marked", 0.3f));
    marked.mMarkModified = true;
    Loader().RequestPresetLoad(marked);
    ASSERT_TRUE(RunUntilLoaded("Marked"));
    EXPECT_TRUE(mManager->IsModified());
}

TEST_F(PresetLoadTest, ProcessorsThatRefuseTheLoadLeaveTheCurrentPreset)
{
    mController->mProcessorsAccept = false;
    Loader().RequestPresetLoad(Request(WritePreset("Refused", 0.1f), 0));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "");
    EXPECT_FALSE(mController->mRecordOpen); // the refresh still ended the load
    EXPECT_FALSE(mManager->IsPresetLoading());
}

} // namespace
} // namespace Velbrin::Testing

// The undo system: transactions grouped by brackets, gestures and the merge window,
// undo and redo with the preset shortcut, retries of steps that cannot run yet on the
// message thread, and the descriptions of parameter changes.
#include "wrapperlib/src/Params/ParameterUndoableChange.h"
#include "wrapperlib/src/Params/PresetUndoableChange.h"
#include "wrapperlib/src/Params/ScopedUndoTransaction.h"
#include "wrapperlib/src/Params/UndoSystem.h"

#include "ControllerDouble.h"
#include "ParamsTestSupport.h"
#include "jucevelbrinlib/src/Preset/tests/PresetManagerDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <stdexcept>

namespace Velbrin::Testing {
namespace {

using ::testing::ElementsAre;

constexpr std::int64_t kMs = 1000000;

// A change of one named value, merging with later changes of the same name.
class ValueChange : public UndoableChange {
public:
    ValueChange(std::string name, int oldValue, int newValue, std::vector<std::string>* log)
        : UndoableChange(name + " " + std::to_string(oldValue) + ">" + std::to_string(newValue))
        , mName(std::move(name))
        , mOld(oldValue)
        , mNew(newValue)
        , mLog(log)
    {
    }
    bool Redo() override
    {
        mLog->push_back("redo " + mName);
        return true;
    }
    bool Undo() override
    {
        mLog->push_back("undo " + mName);
        return true;
    }
    bool MergeWith(const UndoableChange& newer) override
    {
        const auto* change = dynamic_cast<const ValueChange*>(&newer);
        if (!change || change->mName != mName)
            return false;
        mNew = change->mNew;
        mDescription = mName + " " + std::to_string(mOld) + ">" + std::to_string(mNew);
        return true;
    }
    bool HasNoEffect() const override { return mOld == mNew; }

private:
    std::string mName;
    int mOld;
    int mNew;
    std::vector<std::string>* mLog;
};

class CountingListener : public IUndoSystem::Listener {
public:
    void UndoSystemChanged() override { ++mCalls; }
    int mCalls = 0;
};

class UndoSystemTest : public ::testing::Test {
protected:
    UndoSystemTest() : mUndo([this] { return mNow; }) { mUndo.AddListener(&mListener); }

    void Add(const std::string& name, int oldValue, int newValue)
    {
        mUndo.AddChange(std::make_unique<ValueChange>(name, oldValue, newValue, &mLog));
    }
    void Wait(std::int64_t ms) { mNow += ms * kMs; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int index = 0; index <= static_cast<int>(mUndo.GetNbTransactions()); ++index)
            names.push_back(mUndo.GetTransactionName(index));
        return names;
    }

    std::int64_t mNow = 1000000 * kMs;
    UndoSystem mUndo;
    CountingListener mListener;
    std::vector<std::string> mLog;
};

TEST_F(UndoSystemTest, AnEmptyHistoryHasOnlyTheInitialState)
{
    EXPECT_THAT(Names(), ElementsAre("Initial State"));
    EXPECT_FALSE(mUndo.CanUndo());
    EXPECT_FALSE(mUndo.CanRedo());
    mUndo.Undo();
    mUndo.Redo();
    EXPECT_EQ(mListener.mCalls, 0);
}

TEST_F(UndoSystemTest, ChangesApartAreTransactionsOfTheirOwnAndChangesCloseTogetherJoin)
{
    Add("A", 0, 1);
    Wait(200);
    Add("B", 0, 1);
    Wait(50);
    Add("C", 0, 1);
    EXPECT_THAT(Names(), ElementsAre("Initial State", "A 0>1", "B 0>1 | C 0>1"));
    EXPECT_EQ(mUndo.GetPosition(), 2);
    EXPECT_EQ(mListener.mCalls, 3);
}

TEST_F(UndoSystemTest, AGestureKeepsOneChangePerParameterAndAGestureBackToTheStartLeavesNothing)
{
    Add("Before", 0, 1);
    Wait(500);
    mUndo.BeginParamGesture(1);
    Add("Knob", 10, 20);
    Wait(300); // slow, but inside the gesture
    Add("Knob", 20, 30);
    EXPECT_THAT(Names(), ElementsAre("Initial State", "Before 0>1", "Knob 10>30"));
    Wait(300);
    Add("Knob", 30, 10); // back to the start: the change has no effect any more
    EXPECT_EQ(mUndo.GetNbTransactions(), 2u); // the empty transaction waits for the gesture's end
    EXPECT_EQ(mUndo.GetPosition(), 2);
    mUndo.EndParamGesture(1);
    EXPECT_THAT(Names(), ElementsAre("Initial State", "Before 0>1"));
    EXPECT_EQ(mUndo.GetPosition(), 1);
}

TEST_F(UndoSystemTest, AChangeAfterAnUndoDiscardsTheRedoTail)
{
    Add("A", 0, 1);
    Wait(200);
    Add("B", 0, 1);
    Wait(200);
    mUndo.Undo();
    EXPECT_THAT(mLog, ElementsAre("undo B"));
    EXPECT_TRUE(mUndo.CanRedo());
    Wait(200);
    Add("C", 0, 1);
    EXPECT_THAT(Names(), ElementsAre("Initial State", "A 0>1", "C 0>1"));
    EXPECT_FALSE(mUndo.CanRedo());
}

TEST_F(UndoSystemTest, ChangesRightAfterAStepOrAClearAreNotRecorded)
{
    Add("A", 0, 1);
    Wait(200);
    Add("B", 0, 1);
    Wait(200);
    mUndo.Undo();
    Wait(100);
    Add("Echo", 1, 0); // the undo's own echo
    EXPECT_EQ(mUndo.GetNbTransactions(), 2u);
    EXPECT_TRUE(mUndo.CanRedo());

    mUndo.Clear();
    EXPECT_EQ(mUndo.GetNbTransactions(), 0u);
    Wait(2900);
    Add("Late", 0, 1);
    EXPECT_EQ(mUndo.GetNbTransactions(), 0u);
    Wait(200);
    Add("Later", 0, 1);
    EXPECT_EQ(mUndo.GetNbTransactions(), 1u);
}

TEST_F(UndoSystemTest, DisabledOrBusyRecordingDropsChanges)
{
    mUndo.SetEnabled(false);
    Add("A", 0, 1);
    EXPECT_EQ(mUndo.GetNbTransactions(), 0u);
    EXPECT_EQ(mListener.mCalls, 0);
}

TEST_F(UndoSystemTest, AnExplicitTransactionWithoutChangesAddsNothing)
{
    mUndo.BeginTransaction("Nothing", true);
    EXPECT_TRUE(mUndo.IsTransactionOpen());
    mUndo.EndTransaction(false);
    EXPECT_EQ(mUndo.GetNbTransactions(), 0u);
    EXPECT_EQ(mListener.mCalls, 0);
}

TEST_F(UndoSystemTest, NestedScopesMakeOneTransactionNamedByTheOutermost)
{
    {
        ScopedUndoTransaction outer(&mUndo, "Outer");
        Add("A", 0, 1);
        Wait(500);
        {
            ScopedUndoTransaction inner(&mUndo, "Inner");
            EXPECT_FALSE(inner.IsOpened());
            Add("B", 0, 1);
        }
        EXPECT_TRUE(mUndo.IsTransactionOpen());
        Wait(500);
        Add("C", 0, 1);
    }
    EXPECT_FALSE(mUndo.IsTransactionOpen());
    EXPECT_THAT(Names(), ElementsAre("Initial State", "Outer"));
    EXPECT_EQ(mUndo.GetTransaction(0).mChanges.size(), 3u);
    ScopedUndoTransaction none(nullptr, "Nothing");
    EXPECT_FALSE(none.IsOpened());
}

TEST_F(UndoSystemTest, UndoOrderFollowsTheTransactionsDirection)
{
    mUndo.BeginTransaction("Forward", false);
    Add("A", 0, 1);
    Add("B", 0, 1);
    mUndo.EndTransaction(false);
    Wait(200);
    mUndo.BeginTransaction("Reversed", true);
    Add("C", 0, 1);
    Add("D", 0, 1);
    mUndo.EndTransaction(false);
    Wait(200);
    mUndo.GoToPosition(0);
    EXPECT_THAT(mLog, ElementsAre("undo D", "undo C", "undo A", "undo B"));
    mLog.clear();
    Wait(200);
    mUndo.GoToPosition(2);
    EXPECT_THAT(mLog, ElementsAre("redo A", "redo B", "redo C", "redo D"));
    EXPECT_EQ(mListener.mCalls, 6); // four changes, two moves
}

TEST_F(UndoSystemTest, APositionOutsideTheHistoryIsIgnored)
{
    Add("A", 0, 1);
    const int heard = mListener.mCalls;
    mUndo.GoToPosition(2);
    mUndo.GoToPosition(-1);
    EXPECT_EQ(mUndo.GetPosition(), 1);
    EXPECT_EQ(mListener.mCalls, heard);
}

TEST_F(UndoSystemTest, ANameHintNamesTheNextTransactionWithinTheMergeWindow)
{
    Add("A", 0, 1);
    mUndo.SetNextTransactionName("Randomise");
    EXPECT_TRUE(mUndo.HasPendingTransactionName());
    Wait(50);
    Add("B", 0, 1); // quick, but the hint starts a new transaction
    EXPECT_THAT(Names(), ElementsAre("Initial State", "A 0>1", "Randomise"));

    mUndo.SetNextTransactionName("Too late");
    Wait(200);
    EXPECT_FALSE(mUndo.HasPendingTransactionName());
    Add("C", 0, 1);
    EXPECT_EQ(mUndo.GetTransactionName(3), "C 0>1");
}

TEST_F(UndoSystemTest, MergingFollowingChangesAndTheMergeWindow)
{
    EXPECT_TRUE(mUndo.WillStartNewTransaction());
    mUndo.BeginTransaction("Named", true);
    Add("A", 0, 1);
    mUndo.EndTransaction(true);
    Wait(50);
    EXPECT_FALSE(mUndo.WillStartNewTransaction()); // closed, but merging within the window
    Add("B", 0, 1);
    Wait(500);
    EXPECT_TRUE(mUndo.WillStartNewTransaction());
    mUndo.RefreshMergeWindow();
    EXPECT_FALSE(mUndo.WillStartNewTransaction());
    Wait(50);
    Add("C", 0, 1);
    Wait(500);
    mUndo.ContinueTransaction();
    Add("D", 0, 1);
    EXPECT_EQ(mUndo.GetNbTransactions(), 1u);
    EXPECT_EQ(mUndo.GetTransaction(0).mChanges.size(), 4u);
    EXPECT_EQ(mUndo.GetTransactionName(1), "Named");

    mUndo.SetReversedUndo(false); // the last transaction is being built
    EXPECT_FALSE(mUndo.GetTransaction(0).mReversedUndo);
    mUndo.EndTransaction(false);
    mUndo.SetReversedUndo(true); // a new one will start: not this one's
    EXPECT_FALSE(mUndo.GetTransaction(0).mReversedUndo);
    Wait(500);
    Add("E", 0, 1);
    EXPECT_TRUE(mUndo.GetTransaction(1).mReversedUndo);
}

TEST_F(UndoSystemTest, LambdaChangesRunTheirFunctions)
{
    int value = 0;
    mUndo.AddLambdaChange([&value] { value = 1; return true; }, [&value] { value = 0; return true; }, "Toggle");
    value = 1;
    Wait(200);
    mUndo.Undo();
    EXPECT_EQ(value, 0);
    Wait(200);
    mUndo.Redo();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(mUndo.GetTransactionName(1), "Toggle");
}

TEST_F(UndoSystemTest, AFailingChangeEndsTheMoveWithoutLeavingTheHistoryBusy)
{
    mUndo.AddLambdaChange([] { return true; }, [] () -> bool { throw std::runtime_error("broken"); }, "Broken");
    Wait(200);
    EXPECT_THROW(mUndo.Undo(), std::runtime_error);
    EXPECT_FALSE(mUndo.IsBusy());
    EXPECT_EQ(mUndo.GetPosition(), 1);
}

TEST_F(UndoSystemTest, MovingAcrossAPresetLoadRunsOnlyThePresetChangeForTheTransactionsItReplaced)
{
    TempFolder folder;
    JuceVelbrinLib::Test::ManagerDouble manager;
    auto browser = std::make_unique<JuceVelbrinLib::Test::BrowserDouble>();
    JuceVelbrinLib::Test::BrowserDouble& browserRef = *browser;
    browserRef.mDatabasePath = folder / "presets.db";
    manager.SetPresetBrowserController(std::move(browser));

    Add("A", 0, 1);
    Wait(200);
    JuceVelbrinLib::PresetData before;
    before.mId.mName = "Old";
    JuceVelbrinLib::PresetData after;
    after.mId.mName = "New";
    mUndo.AddChange(std::make_unique<PresetUndoableChange>(&manager, true, before, after, 0, "", false));
    Wait(200);
    Add("B", 0, 1);
    EXPECT_THAT(Names(), ElementsAre("Initial State", "A 0>1", "Preset Load : New", "B 0>1"));
    Wait(200);

    mUndo.GoToPosition(0);
    EXPECT_THAT(mLog, ElementsAre("undo A")); // B is covered by the preset that comes back
    ASSERT_EQ(browserRef.mLoadedPaths.size(), 1u);
    EXPECT_EQ(std::filesystem::path(browserRef.mLoadedPaths[0]).filename(), "Old");
    EXPECT_TRUE(manager.IsModified()); // the replaced preset was modified
    EXPECT_EQ(mUndo.GetPosition(), 0);

    mLog.clear();
    Wait(200);
    mUndo.GoToPosition(3);
    EXPECT_THAT(mLog, ElementsAre("redo B")); // A is covered by the loaded preset
    ASSERT_EQ(browserRef.mLoadedPaths.size(), 2u);
    EXPECT_EQ(std::filesystem::path(browserRef.mLoadedPaths[1]).filename(), "New");
    EXPECT_EQ(mUndo.GetPosition(), 3);
}

TEST_F(UndoSystemTest, APresetChangeWithoutBrowserFailsWithoutLeavingTheHistoryBusy)
{
    JuceVelbrinLib::Test::ManagerDouble manager;
    mUndo.AddChange(std::make_unique<PresetUndoableChange>(&manager, false, JuceVelbrinLib::PresetData(),
                                                           JuceVelbrinLib::PresetData(), 2, "", false));
    EXPECT_EQ(mUndo.GetTransactionName(1), "Preset Load (Part 2) : ");
    Wait(200);
    try {
        mUndo.Undo();
        FAIL() << "no browser controller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    EXPECT_FALSE(mUndo.IsBusy());
}

// ---- With the message loop: retries --------------------------------------------------------

class UndoRetryTest : public LogCaptureFixture {
protected:
    template <class Condition>
    bool RunUntil(Condition condition, int limitMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMs);
        while (!condition()) {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    CountingListener mListener;
};

TEST_F(UndoRetryTest, AStepThatCannotRunYetIsTriedAgainOnALaterPassOfTheMessageLoop)
{
    UndoSystem undo;
    undo.AddListener(&mListener);
    int refusals = 3;
    bool undone = false;
    undo.AddLambdaChange([] { return true; },
                         [&] {
                             if (refusals > 0) {
                                 --refusals;
                                 return false;
                             }
                             undone = true;
                             return true;
                         },
                         "Later");
    mListener.mCalls = 0;
    juce::Thread::sleep(130); // out of the step guard
    undo.Undo();
    EXPECT_FALSE(undone);
    EXPECT_TRUE(undo.IsBusy());
    undo.AddLambdaChange([] { return true; }, [] { return true; }, "Dropped while busy");
    EXPECT_EQ(undo.GetNbTransactions(), 1u);
    ASSERT_TRUE(RunUntil([&] { return undone && !undo.IsBusy(); }));
    EXPECT_EQ(undo.GetPosition(), 0);
    EXPECT_EQ(mListener.mCalls, 1); // once, at the end
}

TEST_F(UndoRetryTest, AStepThatNeverRunsIsDroppedAfterItsRetriesWithALogLine)
{
    // Retries on the next pass of the loop instead of every 20 ms.
    UndoSystem undo({}, [](std::function<void()> retry) { juce::MessageManager::callAsync(std::move(retry)); });
    undo.AddListener(&mListener);
    std::vector<std::string> ran;
    undo.BeginTransaction("Two", true);
    undo.AddLambdaChange([] { return true; }, [&ran] { ran.push_back("first"); return true; }, "First");
    undo.AddLambdaChange([] { return true; }, [] { return false; }, "Stuck");
    undo.EndTransaction(false);
    juce::Thread::sleep(130);
    undo.Undo();
    ASSERT_TRUE(RunUntil([&] { return !undo.IsBusy(); }));
    EXPECT_THAT(ran, ElementsAre("first")); // the others went on once the stuck one was dropped
    EXPECT_EQ(undo.GetPosition(), 0);
    ASSERT_EQ(undo.GetNbTransactions(), 1u);
    EXPECT_EQ(undo.GetTransaction(0).mChanges.size(), 1u);
    EXPECT_EQ(CountLog("undo of \"Stuck\" failed 251 times: the change is dropped from the history"), 1u);
}

TEST_F(UndoRetryTest, ARetryPostedForADestroyedUndoSystemDoesNothing)
{
    auto undo = std::make_unique<UndoSystem>();
    int attempts = 0;
    undo->AddLambdaChange([] { return true; }, [&attempts] { ++attempts; return false; }, "Never");
    juce::Thread::sleep(130);
    undo->Undo();
    EXPECT_EQ(attempts, 1);
    undo.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_EQ(attempts, 1);
}

// ---- Parameter changes -------------------------------------------------------------------

class ParameterChangeTest : public ::testing::Test {
protected:
    static const ItemList& FourItems()
    {
        static const ItemList items = [] {
            ItemList list;
            list.mTexts = {"Sine", "Triangle", "Saw", "Square"};
            return list;
        }();
        return items;
    }
    static void FileInstrument()
    {
        TestParam discrete{"Wave", true, ParamValue(0.0f), {ParamFlag::kSavedInPreset}, &FourItems()};
        FileTestInstrument(kTestInstrument, {TestParam{"Level"}, discrete, TestParam{"Cutoff", false}});
    }

    ParameterChangeTest()
    {
        FileInstrument();
        mController = std::make_unique<ControllerDouble>();
    }

    std::unique_ptr<ControllerDouble> mController;
};

TEST_F(ParameterChangeTest, DescriptionsOfInternalAndDiscreteParameters)
{
    const std::uint32_t level = InternalParamIds::MakeInternalId(0);
    const std::uint32_t wave = InternalParamIds::MakeInternalId(1);
    EXPECT_EQ(ParameterUndoableChange(level, 0.25f, 0.5f, mController.get()).GetDescription(),
              "Level : 0.250 > 0.500");
    EXPECT_EQ(ParameterUndoableChange(wave, 0.3f, 1.0f, mController.get()).GetDescription(),
              "Wave : Triangle > Square");
    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(ParameterUndoableChange(level, ParamValue(bytes, 3), ParamValue(bytes, 3), mController.get())
                  .GetDescription(),
              "Level modified");
    // A host-visible parameter shows its own value text.
    EXPECT_EQ(ParameterUndoableChange(0, 0.25f, 0.5f, mController.get()).GetDescription(), "Cutoff : 0.250 > 0.500");
}

TEST_F(ParameterChangeTest, UndoAndRedoSetTheValueAsAnEditOfThePluginAndMarkThePresetModified)
{
    Velbrin::JuceVelbrinLib::Test::ManagerDouble manager;
    Velbrin::JuceVelbrinLib::Test::ListenerDouble listener;
    manager.AddListener(&listener);
    mController->mManager = &manager;
    const std::uint32_t level = InternalParamIds::MakeInternalId(0);
    ParameterUndoableChange change(level, 0.25f, 0.5f, mController.get());
    EXPECT_TRUE(change.Undo());
    EXPECT_FLOAT_EQ(mController->ValueOf(level), 0.25f);
    EXPECT_TRUE(change.Redo());
    EXPECT_FLOAT_EQ(mController->ValueOf(level), 0.5f);
    const std::string id = std::to_string(level);
    EXPECT_THAT(mController->mParams.mEdits, ElementsAre("begin 2 " + id, "end 2 " + id, "begin 2 " + id, "end 2 " + id));
    EXPECT_EQ(mController->mParams.mSets.at(0).mSource, 2);
    EXPECT_TRUE(manager.IsModified());
}

TEST_F(ParameterChangeTest, ChangesOfOneParameterMergeAndAReturnToTheStartHasNoEffect)
{
    const std::uint32_t level = InternalParamIds::MakeInternalId(0);
    ParameterUndoableChange first(level, 0.25f, 0.5f, mController.get());
    EXPECT_FALSE(first.MergeWith(ParameterUndoableChange(InternalParamIds::MakeInternalId(1), 0.0f, 1.0f,
                                                         mController.get())));
    EXPECT_TRUE(first.MergeWith(ParameterUndoableChange(level, 0.5f, 0.75f, mController.get())));
    EXPECT_EQ(first.GetDescription(), "Level : 0.250 > 0.750");
    EXPECT_FALSE(first.HasNoEffect());
    EXPECT_TRUE(first.MergeWith(ParameterUndoableChange(level, 0.75f, 0.25f, mController.get())));
    EXPECT_TRUE(first.HasNoEffect());
}

} // namespace
} // namespace Velbrin::Testing

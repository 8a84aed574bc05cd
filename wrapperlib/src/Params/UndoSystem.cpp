#include "wrapperlib/src/Params/UndoSystem.h"

#include "wrapperlib/src/Params/PresetUndoableChange.h"

#include "basictools/CLog.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace Velbrin::WrapperLib {

namespace {

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsPresetChange(const UndoableChange& change)
{
    return dynamic_cast<const PresetUndoableChange*>(&change) != nullptr;
}

// Places the counter so that the next change undone is the transaction's preset change.
bool PositionForUndo(UndoTransaction& transaction)
{
    const int count = static_cast<int>(transaction.mChanges.size());
    if (transaction.mReversedUndo) {
        for (int i = 0; i < count; ++i) {
            if (IsPresetChange(*transaction.mChanges[i])) {
                transaction.mNbApplied = i + 1;
                return true;
            }
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            if (IsPresetChange(*transaction.mChanges[i])) {
                transaction.mNbApplied = count - i;
                return true;
            }
        }
    }
    return false;
}

// Places the counter so that the next change redone is the transaction's last preset change.
bool PositionForRedo(UndoTransaction& transaction)
{
    for (int i = static_cast<int>(transaction.mChanges.size()) - 1; i >= 0; --i) {
        if (IsPresetChange(*transaction.mChanges[i])) {
            transaction.mNbApplied = i;
            return true;
        }
    }
    return false;
}

// The index of the change that the next undo step of the transaction runs.
int NextUndoIndex(const UndoTransaction& transaction)
{
    return transaction.mReversedUndo ? transaction.mNbApplied - 1
                                     : static_cast<int>(transaction.mChanges.size()) - transaction.mNbApplied;
}

} // namespace

UndoSystem::UndoSystem(Clock clock, Scheduler scheduler)
    : mClock(clock ? std::move(clock) : Clock(SteadyNanoseconds))
    , mScheduler(std::move(scheduler))
{
}

UndoSystem::~UndoSystem() = default;

bool UndoSystem::Within(std::int64_t time, float window) const
{
    return time != 0 && static_cast<float>(Now() - time) < window;
}

bool UndoSystem::WouldDrop() const
{
    return mBusy || Within(mLastStepTime, kMergeWindowNs) || !mEnabled || Within(mClearTime, kClearGuardNs);
}

void UndoSystem::AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name)
{
    AddChange(std::make_unique<LambdaUndoableChange>(std::move(redo), std::move(undo), name));
}

void UndoSystem::AddChange(std::unique_ptr<UndoableChange> change)
{
    if (!change || WouldDrop())
        return;
    const bool quick = Within(mLastChangeTime, kMergeWindowNs);
    mLastChangeTime = Now();
    if (mNameHintPending && Within(mNameHintTime, kMergeWindowNs)) {
        mStartNewTransaction = true;
        mPendingTransactionName = mNameHint;
    }
    mNameHintPending = false;

    const bool gestureGroup = !mGestureParamIds.empty() && !mGestureStartPending;
    if (CanUndo() && !CanRedo() && !mStartNewTransaction && (mTransactionOpen || quick || gestureGroup)) {
        AddToTransaction(*mHistory[static_cast<std::size_t>(mPosition) - 1], std::move(change));
    } else {
        mHistory.resize(static_cast<std::size_t>(mPosition));
        auto transaction = std::make_unique<UndoTransaction>();
        transaction->mName = mPendingTransactionName;
        transaction->mReversedUndo = mTransactionOpen ? mOpenTransactionReversedUndo : true;
        AddToTransaction(*transaction, std::move(change));
        mHistory.push_back(std::move(transaction));
        mPosition = static_cast<int>(mHistory.size());
        mStartNewTransaction = false;
        mPendingTransactionName.clear();
    }
    mGestureStartPending = false;
    RemoveEmptyTransactions();
    NotifyListeners();
}

void UndoSystem::AddToTransaction(UndoTransaction& transaction, std::unique_ptr<UndoableChange> change)
{
    auto& changes = transaction.mChanges;
    bool absorbed = false;
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if ((*it)->MergeWith(*change)) {
            absorbed = true;
            if ((*it)->HasNoEffect())
                changes.erase(std::next(it).base());
            break;
        }
    }
    if (!absorbed)
        changes.push_back(std::move(change));
    transaction.mNbApplied = static_cast<int>(changes.size());
}

void UndoSystem::BeginParamGesture(std::uint32_t id)
{
    if (mGestureParamIds.empty())
        mGestureStartPending = true;
    mGestureParamIds.insert(id);
}

void UndoSystem::EndParamGesture(std::uint32_t id)
{
    mGestureParamIds.erase(id);
    if (!mGestureStartPending)
        mLastChangeTime = Now();
    RemoveEmptyTransactions();
}

void UndoSystem::RemoveEmptyTransactions()
{
    if (!mGestureParamIds.empty())
        return;
    if (RemoveEmptyTransactionsQuietly())
        NotifyListeners();
}

bool UndoSystem::RemoveEmptyTransactionsQuietly()
{
    int emptyBelow = 0;
    for (int i = 0; i < mPosition && i < static_cast<int>(mHistory.size()); ++i)
        emptyBelow += mHistory[static_cast<std::size_t>(i)]->mChanges.empty() ? 1 : 0;
    mPosition -= emptyBelow;
    return std::erase_if(mHistory, [](const auto& transaction) { return transaction->mChanges.empty(); }) > 0;
}

std::string UndoSystem::GetTransactionName(int index) const
{
    if (index == 0)
        return "Initial State";
    if (index < 0 || index > static_cast<int>(mHistory.size()))
        return {};
    const UndoTransaction& transaction = *mHistory[static_cast<std::size_t>(index) - 1];
    if (!transaction.mName.empty())
        return transaction.mName;
    if (transaction.mChanges.empty())
        return "<Empty Transaction>";
    std::string name;
    for (const auto& change : transaction.mChanges) {
        if (!name.empty())
            name += " | ";
        name += change->GetDescription();
    }
    return name;
}

void UndoSystem::Undo()
{
    if (CanUndo())
        GoToPosition(mPosition - 1);
}

void UndoSystem::Redo()
{
    if (CanRedo())
        GoToPosition(mPosition + 1);
}

void UndoSystem::Clear()
{
    mBusy = true;
    mHistory.clear();
    mPosition = 0;
    mTargetPosition = 0;
    mClearTime = Now();
    mBusy = false;
    NotifyListeners();
}

void UndoSystem::GoToPosition(int target)
{
    if (target < 0 || target > static_cast<int>(mHistory.size()) || mBusy)
        return;
    mTargetPosition = target;
    mBusy = true;
    mRetries = 0;
    if (mPosition > target)
        ApplyUndoPresetShortcut();
    else if (mPosition < target)
        ApplyRedoPresetShortcut();
    RunSteps();
}

void UndoSystem::ApplyUndoPresetShortcut()
{
    for (int index = mTargetPosition; index < mPosition; ++index) {
        if (!PositionForUndo(*mHistory[static_cast<std::size_t>(index)]))
            continue;
        for (int later = index + 1; later < mPosition; ++later)
            mHistory[static_cast<std::size_t>(later)]->mNbApplied = 0;
        mPosition = index + 1;
        return;
    }
}

void UndoSystem::ApplyRedoPresetShortcut()
{
    for (int index = mTargetPosition - 1; index >= mPosition; --index) {
        if (!PositionForRedo(*mHistory[static_cast<std::size_t>(index)]))
            continue;
        for (int earlier = mPosition; earlier < index; ++earlier) {
            UndoTransaction& transaction = *mHistory[static_cast<std::size_t>(earlier)];
            transaction.mNbApplied = static_cast<int>(transaction.mChanges.size());
        }
        mPosition = index;
        return;
    }
}

bool UndoSystem::Step()
{
    if (mPosition > mTargetPosition)
        return StepUndo();
    if (mPosition < mTargetPosition)
        return StepRedo();
    return true;
}

bool UndoSystem::StepUndo()
{
    while (mPosition > mTargetPosition) {
        UndoTransaction& transaction = *mHistory[static_cast<std::size_t>(mPosition) - 1];
        bool finished = true;
        while (transaction.mNbApplied > 0) {
            if (!transaction.mChanges[static_cast<std::size_t>(NextUndoIndex(transaction))]->Undo()) {
                finished = false;
                break;
            }
            --transaction.mNbApplied;
        }
        mLastStepTime = Now();
        if (!finished) {
            mFailedUndo = true;
            return false;
        }
        --mPosition;
    }
    return true;
}

bool UndoSystem::StepRedo()
{
    while (mPosition < mTargetPosition) {
        UndoTransaction& transaction = *mHistory[static_cast<std::size_t>(mPosition)];
        bool finished = true;
        while (transaction.mNbApplied < static_cast<int>(transaction.mChanges.size())) {
            if (!transaction.mChanges[static_cast<std::size_t>(transaction.mNbApplied)]->Redo()) {
                finished = false;
                break;
            }
            ++transaction.mNbApplied;
        }
        mLastStepTime = Now();
        if (!finished) {
            mFailedUndo = false;
            return false;
        }
        ++mPosition;
    }
    return true;
}

void UndoSystem::RunSteps()
{
    for (;;) {
        bool reached = false;
        try {
            reached = Step();
        } catch (...) {
            // The move ends where it stopped: the history must not stay busy for ever.
            mTargetPosition = mPosition;
            FinishMove();
            throw;
        }
        if (reached) {
            FinishMove();
            return;
        }
        if (mRetries >= kMaxStepRetries) {
            DropFailingChange();
            mRetries = 0;
            continue;
        }
        ++mRetries;
        if (mScheduler) {
            ScheduleRetry();
            return;
        }
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr) {
            ScheduleRetry();
            return;
        }
        // No message loop to wait on: try again at once.
    }
}

void UndoSystem::ScheduleRetry()
{
    std::weak_ptr<bool> alive = mAlive;
    auto retry = [this, alive] {
        if (alive.expired())
            return;
        try {
            RunSteps();
        } catch (const std::exception& error) {
            VELBRIN_LOG_ERROR("internal", "[UndoSystem] a retried step failed: ", error.what());
        } catch (...) {
            VELBRIN_LOG_ERROR("internal", "[UndoSystem] a retried step failed");
        }
    };
    if (mScheduler)
        mScheduler(std::move(retry));
    else
        juce::Timer::callAfterDelay(kRetryDelayMs, std::move(retry));
}

void UndoSystem::DropFailingChange()
{
    const bool undo = mFailedUndo;
    UndoTransaction& transaction = *mHistory[static_cast<std::size_t>(undo ? mPosition - 1 : mPosition)];
    const int index = undo ? NextUndoIndex(transaction) : transaction.mNbApplied;
    auto& changes = transaction.mChanges;
    VELBRIN_LOG_ERROR("internal", "[UndoSystem] ", undo ? "undo" : "redo", " of \"",
                      changes[static_cast<std::size_t>(index)]->GetDescription(), "\" failed ", kMaxStepRetries + 1,
                      " times: the change is dropped from the history");
    changes.erase(changes.begin() + index);
    if (undo)
        --transaction.mNbApplied;
}

void UndoSystem::FinishMove()
{
    mBusy = false;
    mRetries = 0;
    // A transaction whose changes were all dropped leaves the history; the listeners
    // hear of the whole move once.
    if (mGestureParamIds.empty())
        RemoveEmptyTransactionsQuietly();
    mTargetPosition = mPosition;
    NotifyListeners();
}

void UndoSystem::BeginTransaction(const std::string& name, bool reversedUndo)
{
    mTransactionOpen = true;
    mStartNewTransaction = true;
    mOpenTransactionReversedUndo = reversedUndo;
    mPendingTransactionName = name;
    mNameHintPending = false;
}

void UndoSystem::EndTransaction(bool mergeFollowing)
{
    mTransactionOpen = false;
    mStartNewTransaction = !mergeFollowing;
    mPendingTransactionName.clear();
}

void UndoSystem::SetNextTransactionName(const std::string& name)
{
    if (mTransactionOpen)
        return;
    mNameHint = name;
    mNameHintTime = Now();
    mNameHintPending = true;
}

bool UndoSystem::HasPendingTransactionName() const
{
    return mNameHintPending && Within(mNameHintTime, kMergeWindowNs);
}

bool UndoSystem::WillStartNewTransaction() const
{
    if (WouldDrop())
        return false;
    if (!CanUndo() || CanRedo() || mStartNewTransaction)
        return true;
    if (mTransactionOpen || Within(mLastChangeTime, kMergeWindowNs))
        return false;
    return mGestureParamIds.empty() || mGestureStartPending;
}

void UndoSystem::SetReversedUndo(bool reversedUndo)
{
    if (WouldDrop())
        return;
    if (mStartNewTransaction)
        mOpenTransactionReversedUndo = reversedUndo;
    else if (!mHistory.empty())
        mHistory.back()->mReversedUndo = reversedUndo;
}

} // namespace Velbrin::WrapperLib

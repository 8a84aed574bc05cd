#pragma once
// The edit history of one plug-in instance: transactions of undoable changes, grouped by
// explicit brackets, edit gestures and a 120 ms merge window, undone and redone as whole
// transactions. Lives on the message thread; a step that cannot run yet is retried there.
#include "wrapperlib/src/Params/UndoTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

// One entry of the history.
struct UndoTransaction {
    std::vector<std::unique_ptr<UndoableChange>> mChanges; // in recording order
    int mNbApplied = 0;                                     // changes in effect
    std::string mName;                                      // empty: unnamed
    bool mReversedUndo = true;                              // undo newest first
};

class UndoSystem : public IUndoSystem {
public:
    // Monotonic time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    // Runs a function later on the message thread.
    using Scheduler = std::function<void(std::function<void()>)>;

    static constexpr float kMergeWindowNs = 120000000.0f;
    static constexpr float kClearGuardNs = 3000000000.0f;
    // A step that keeps answering false is tried this many more times, kRetryDelayMs
    // apart, before its change is dropped from the history.
    static constexpr int kMaxStepRetries = 250;
    static constexpr int kRetryDelayMs = 20;

    // Without arguments: the steady clock, and retries posted through JUCE's timer.
    explicit UndoSystem(Clock clock = {}, Scheduler scheduler = {});
    ~UndoSystem() override;

    // IUndoSystem
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override;
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int GetPosition() const override { return mPosition; }
    std::size_t GetNbTransactions() const override { return mHistory.size(); }
    std::string GetTransactionName(int index) const override;
    void Undo() override;
    bool CanUndo() const override { return mPosition > 0; }
    void Redo() override;
    bool CanRedo() const override { return mPosition < static_cast<int>(mHistory.size()); }
    bool IsBusy() const override { return mBusy; }
    void Clear() override;
    void GoToPosition(int target) override;
    void BeginTransaction(const std::string& name, bool reversedUndo) override;
    void EndTransaction(bool mergeFollowing) override;
    void SetNextTransactionName(const std::string& name) override;
    void ContinueTransaction() override { mTransactionOpen = true; }
    void RefreshMergeWindow() override { mLastChangeTime = Now(); }
    bool IsTransactionOpen() const override { return mTransactionOpen; }
    bool HasPendingTransactionName() const override;
    bool WillStartNewTransaction() const override;
    void SetReversedUndo(bool reversedUndo) override;

    // Records the change or destroys it (busy, disabled, right after a step or a Clear).
    void AddChange(std::unique_ptr<UndoableChange> change);
    void BeginParamGesture(std::uint32_t id);
    void EndParamGesture(std::uint32_t id);
    void RemoveEmptyTransactions();

    // For inspection.
    const UndoTransaction& GetTransaction(std::size_t index) const { return *mHistory.at(index); }
    int GetTargetPosition() const { return mTargetPosition; }

private:
    std::int64_t Now() const { return mClock(); }
    // Less than `window` nanoseconds since `time` (never true for a time never set).
    bool Within(std::int64_t time, float window) const;
    bool WouldDrop() const;
    static void AddToTransaction(UndoTransaction& transaction, std::unique_ptr<UndoableChange> change);

    // Moves towards mTargetPosition; false when a change asked to be tried again.
    bool Step();
    bool StepUndo();
    bool StepRedo();
    void ApplyUndoPresetShortcut();
    void ApplyRedoPresetShortcut();
    // Runs Step and, while a change refuses, schedules the next attempt.
    void RunSteps();
    void ScheduleRetry();
    // The change that refused too often leaves its transaction.
    void DropFailingChange();
    void FinishMove();
    // Lowers the position by the empty transactions below it and removes every empty one.
    bool RemoveEmptyTransactionsQuietly();

    Clock mClock;
    Scheduler mScheduler;
    // Lets a scheduled retry find out that the undo system is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

    int mPosition = 0;
    int mTargetPosition = 0;
    std::vector<std::unique_ptr<UndoTransaction>> mHistory;
    bool mBusy = false;
    bool mTransactionOpen = false;
    bool mOpenTransactionReversedUndo = true;
    bool mStartNewTransaction = false;
    bool mEnabled = true;
    std::string mPendingTransactionName;
    std::set<std::uint32_t> mGestureParamIds;
    bool mGestureStartPending = false;
    std::int64_t mLastChangeTime = 0;
    std::int64_t mLastStepTime = 0;
    std::string mNameHint;
    bool mNameHintPending = false;
    std::int64_t mNameHintTime = 0;
    std::int64_t mClearTime = 0;

    // The step that answered false: which way, and how often it was tried again.
    bool mFailedUndo = false;
    int mRetries = 0;
};

} // namespace Velbrin::WrapperLib

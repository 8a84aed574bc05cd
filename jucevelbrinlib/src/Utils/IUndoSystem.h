#pragma once
// The edit history of one plug-in instance as the rest of the system sees it: recording
// switches, the position in the history, undo and redo, and the transaction brackets
// that group changes. UndoSystem implements it; its listeners hear of every change.
#include <cstddef>
#include <functional>
#include <set>
#include <string>

namespace Velbrin::JuceVelbrinLib {

class IUndoSystem {
public:
    // Told after a recorded change, when a move through the history reaches its target,
    // after Clear and after empty transactions were removed. No virtual destructor: the
    // undo system never owns its listeners.
    class Listener {
    public:
        virtual void UndoSystemChanged() = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~IUndoSystem() = default;

    // Records a change given as two functions (each answers whether it could run now).
    virtual void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Number of transactions in effect.
    virtual int GetPosition() const = 0;
    virtual std::size_t GetNbTransactions() const = 0;
    // 0 is "Initial State"; index n names transaction n - 1.
    virtual std::string GetTransactionName(int index) const = 0;
    virtual void Undo() = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual bool CanRedo() const = 0;
    virtual bool IsBusy() const = 0;
    virtual void Clear() = 0;
    virtual void GoToPosition(int target) = 0;
    // reversedUndo: undo runs from the newest change to the oldest.
    virtual void BeginTransaction(const std::string& name, bool reversedUndo) = 0;
    // mergeFollowing: the next change may still join the closed transaction.
    virtual void EndTransaction(bool mergeFollowing) = 0;
    virtual void SetNextTransactionName(const std::string& name) = 0;
    virtual void ContinueTransaction() = 0;
    virtual void RefreshMergeWindow() = 0;
    virtual bool IsTransactionOpen() const = 0;
    virtual bool HasPendingTransactionName() const = 0;
    virtual bool WillStartNewTransaction() const = 0;
    virtual void SetReversedUndo(bool reversedUndo) = 0;

    // A listener is held once, ordered by address. Not from inside UndoSystemChanged.
    void AddListener(Listener* listener) { mListeners.insert(listener); }
    void RemoveListener(Listener* listener) { mListeners.erase(listener); }
    void NotifyListeners()
    {
        for (Listener* listener : mListeners)
            listener->UndoSystemChanged();
    }
    std::size_t GetNbListeners() const { return mListeners.size(); }

protected:
    IUndoSystem() = default;
    IUndoSystem(const IUndoSystem&) = delete;
    IUndoSystem& operator=(const IUndoSystem&) = delete;

private:
    std::set<Listener*> mListeners;
};

// How widgets and managers reach the undo system of the controller.
class IUndoSystemGetter {
public:
    virtual void AddUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual void RemoveUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual IUndoSystem* GetUndoSystem() = 0;

protected:
    ~IUndoSystemGetter() = default;
};

} // namespace Velbrin::JuceVelbrinLib

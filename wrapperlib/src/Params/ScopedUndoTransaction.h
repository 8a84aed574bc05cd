#pragma once
// Groups the changes of a scope into one transaction of the undo system. Inside a
// transaction that is already open it does nothing, so nested scopes add to the outer one.
#include "wrapperlib/src/Params/UndoTypes.h"

#include <string>

namespace Velbrin::WrapperLib {

class ScopedUndoTransaction {
public:
    ScopedUndoTransaction(IUndoSystem* undoSystem, const std::string& name, bool reversedUndo = true,
                          bool mergeFollowing = false);
    ~ScopedUndoTransaction() { End(); }

    ScopedUndoTransaction(const ScopedUndoTransaction&) = delete;
    ScopedUndoTransaction& operator=(const ScopedUndoTransaction&) = delete;

    // Closes the transaction this scope opened, once.
    void End();
    bool IsOpened() const { return mOpened; }

private:
    IUndoSystem* mUndoSystem;
    bool mOpened = false;
    bool mMergeFollowing;
};

} // namespace Velbrin::WrapperLib

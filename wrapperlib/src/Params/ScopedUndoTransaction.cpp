#include "wrapperlib/src/Params/ScopedUndoTransaction.h"

#include "wrapperlib/src/Params/UndoTypes.h"

namespace Velbrin::WrapperLib {

ScopedUndoTransaction::ScopedUndoTransaction(IUndoSystem* undoSystem, const std::string& name, bool reversedUndo,
                                             bool mergeFollowing)
    : mUndoSystem(undoSystem)
    , mMergeFollowing(mergeFollowing)
{
    if (mUndoSystem && !mUndoSystem->IsTransactionOpen()) {
        mUndoSystem->BeginTransaction(name, reversedUndo);
        mOpened = true;
    }
}

void ScopedUndoTransaction::End()
{
    if (!mOpened)
        return;
    mOpened = false;
    mUndoSystem->EndTransaction(mMergeFollowing);
}

} // namespace Velbrin::WrapperLib

#pragma once
// One step of the edit history: something that can be redone and undone, that may absorb
// a newer change of the same kind, and that may turn out to change nothing.
#include <functional>
#include <string>
#include <utility>

namespace Velbrin::JuceVelbrinLib {

class UndoableChange {
public:
    virtual ~UndoableChange() = default;

    // False: the step cannot run now and must be tried again later.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    // True when this change took over the newer one (which is then destroyed).
    virtual bool MergeWith(const UndoableChange& /*newer*/) { return false; }
    virtual bool HasNoEffect() const { return false; }

    const std::string& GetDescription() const { return mDescription; }

protected:
    UndoableChange() = default;
    explicit UndoableChange(std::string description) : mDescription(std::move(description)) {}

    std::string mDescription;
};

// A change given as a pair of functions; its description is the name it was given.
class LambdaUndoableChange : public UndoableChange {
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name)
        : UndoableChange(std::move(name))
        , mRedoFunction(std::move(redo))
        , mUndoFunction(std::move(undo))
    {
    }

    bool Redo() override { return mRedoFunction ? mRedoFunction() : true; }
    bool Undo() override { return mUndoFunction ? mUndoFunction() : true; }

private:
    std::function<bool()> mRedoFunction;
    std::function<bool()> mUndoFunction;
};

} // namespace Velbrin::JuceVelbrinLib

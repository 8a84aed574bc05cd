#pragma once
// The undoable change of one parameter's value: redo sets the new value, undo the old
// one, both through the controller as an edit of the plug-in itself. Later changes of
// the same parameter in one transaction merge into it.
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/UndoTypes.h"

#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class IBaseController;

class ParameterUndoableChange : public UndoableChange {
public:
    // The description is built at once ("Cutoff : 0.250 > 0.500").
    ParameterUndoableChange(std::uint32_t paramId, ParamValue oldValue, ParamValue newValue,
                            IBaseController* controller);

    bool Redo() override { return Apply(mNewValue); }
    bool Undo() override { return Apply(mOldValue); }
    bool MergeWith(const UndoableChange& newer) override;
    bool HasNoEffect() const override { return mOldValue == mNewValue; }

    std::uint32_t GetParamId() const { return mParamId; }
    const ParamValue& GetOldValue() const { return mOldValue; }
    const ParamValue& GetNewValue() const { return mNewValue; }

    // "<name> : <old> > <new>", or "<name> modified" for data.
    std::string BuildDescription() const;

private:
    bool Apply(const ParamValue& value);
    std::string ValueText(const ParamValue& value) const;

    std::uint32_t mParamId;
    ParamValue mOldValue;
    ParamValue mNewValue;
    IBaseController* mController;
};

} // namespace Velbrin::WrapperLib

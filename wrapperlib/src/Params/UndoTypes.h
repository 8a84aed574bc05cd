#pragma once
// The undo interfaces live in the UI library, which the preset manager base and the
// editor's undo widgets share; the plug-in side uses them under its own namespace.
#include "jucevelbrinlib/src/Utils/IUndoSystem.h"
#include "jucevelbrinlib/src/Utils/UndoableChange.h"

namespace Velbrin::WrapperLib {

using JuceVelbrinLib::IUndoSystem;
using JuceVelbrinLib::IUndoSystemGetter;
using JuceVelbrinLib::LambdaUndoableChange;
using JuceVelbrinLib::UndoableChange;

} // namespace Velbrin::WrapperLib

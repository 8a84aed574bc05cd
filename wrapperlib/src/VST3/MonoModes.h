#pragma once
// The mono-mode parameters that follow the host's bus arrangement.
#include "wrapperlib/src/VST3/IShellParameterAccess.h"

namespace Velbrin::WrapperLib {

// Sets, where they exist (change source 3), "Mono" to 1.0 when both are mono and
// else 0.0, "MonoInput" and "MonoOutput" to 1.0 or 0.0. True when at least one exists.
bool SetMonoModes(IShellParameterAccess& parameters, bool monoInput, bool monoOutput);

} // namespace Velbrin::WrapperLib

#pragma once
// The name that the host application reports through its context
// (IHostApplication::getName), as UTF-8.
#include "pluginterfaces/base/funknown.h"

#include <string>

namespace Velbrin::WrapperLib {

// Empty when the context is null, offers no host application or gives no name.
std::string ReadHostApplicationName(Steinberg::FUnknown* context);

} // namespace Velbrin::WrapperLib

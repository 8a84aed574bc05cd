// Storage of the interface id declared in IVst2HostLink.h.
#include "wrapperlib/src/VST3/IVst2HostLink.h"

namespace Velbrin::WrapperLib {
DEF_CLASS_IID(IVst2WrappedPlugin)
} // namespace Velbrin::WrapperLib

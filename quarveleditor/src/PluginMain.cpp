// The product's create function for the plug-in factory's audio-module class: each
// new plug-in instance is one controller object.
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginEntry.h"

namespace Velbrin::WrapperLib {

// The base controller serves until the Quarvel's own controller derives from it.
Steinberg::FUnknown* CreateProductInstance(void*)
{
    return CreateControllerInstance<BaseController>();
}

} // namespace Velbrin::WrapperLib

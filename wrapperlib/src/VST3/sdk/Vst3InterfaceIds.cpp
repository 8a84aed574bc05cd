// Interface ids that the VST3 SDK subset declares (or that we declare) but
// defines nowhere: the plug-in view, its frame and the Linux run loop.
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "wrapperlib/src/VST3/sdk/PluginCompatibilityInterface.h"

namespace Steinberg {
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)
DEF_CLASS_IID(Linux::IRunLoop)
DEF_CLASS_IID(Linux::IEventHandler)
DEF_CLASS_IID(Linux::ITimerHandler)
DEF_CLASS_IID(IPluginCompatibility)
} // namespace Steinberg

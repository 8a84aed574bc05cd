#pragma once
// The VST3 interface through which a plug-in tells a host which older plug-ins
// it replaces. The SDK subset in Debian's JUCE predates it, so it is declared here
// with its published interface id; the id is defined in Vst3InterfaceIds.cpp.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

// Category of the factory class that implements IPluginCompatibility.
#ifndef kPluginCompatibilityClass
#define kPluginCompatibilityClass "Plugin Compatibility Class"
#endif

namespace Steinberg {

// A factory class object a host may query for the compatibility description
// (UTF-8 JSON5) of the module's other classes.
class IPluginCompatibility : public FUnknown {
public:
    // Writes the compatibility description into the stream.
    virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

} // namespace Steinberg

#pragma once
// The VST 2 entry of the module: asks the host's interface version, then wraps
// an object of the plug-in's audio-module class for the host.
#include "wrapperlib/src/VST3/platform/Vst2Interface.h"

#include "pluginterfaces/base/ipluginbase.h"

namespace Velbrin::WrapperLib {

// Returns the module's factory with one reference for the caller.
using FactoryGetter = Steinberg::IPluginFactory* (*)();

// The body of VSTPluginMain: null when the host has no callback or answers 0 to
// the version request (nothing is created then), when there is no factory, or
// when the audio-module class ("Quar" as VST 2 id) cannot be wrapped.
Vst2::AEffect* Vst2PluginMain(Vst2::HostCallback hostCallback, FactoryGetter getFactory);

} // namespace Velbrin::WrapperLib

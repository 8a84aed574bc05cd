#pragma once
// The link between the VST 2 layer and the plug-in object it wraps: the layer
// offers itself as the plug-in's VST 2 host object, and the plug-in takes it
// (with the host callback) through IVst2WrappedPlugin to send its own host calls.
#include "wrapperlib/src/VST3/platform/Vst2Interface.h"

#include "pluginterfaces/base/funknown.h"

namespace Velbrin::WrapperLib {

// The VST 2 layer as the wrapped plug-in sees it.
class IVst2HostObject {
public:
    virtual ~IVst2HostObject() = default;
    // True once the host has opened the effect and until it closes it.
    virtual bool IsReady() const = 0;
    // The effect record the host drives.
    virtual Vst2::AEffect* GetEffect() = 0;
};

// Answered by a plug-in object that wants to know its VST 2 host (the base
// controller, for its NKS calls). The layer calls SetVst2Host once after creating
// the object and before initialising it, and with nulls before releasing it.
class IVst2WrappedPlugin : public Steinberg::FUnknown {
public:
    virtual void PLUGIN_API SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IVst2WrappedPlugin, 0x073912B0, 0x0B314E40, 0xABDA2744, 0x0CC684A9)

} // namespace Velbrin::WrapperLib

#pragma once
// The VST3 interfaces through which NKS hosts and plug-ins talk: the host's
// vendor-call interface, and the plug-in's vendor-call and metadata interfaces.
// Our own declarations, with the interface ids those hosts use.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

namespace Velbrin::WrapperLib::nks {

// Offered by an NKS host through its host context: the plug-in's calls to the host.
class INKSHost : public Steinberg::FUnknown {
public:
    // index: family in the upper 16 bits, code in the lower 16; non-zero: accepted.
    virtual Steinberg::TPtrInt PLUGIN_API VendorCall(Steinberg::int32 index, Steinberg::TPtrInt value, void* data,
                                                     float option) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKSHost, 0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61)

// Answered by the plug-in: the host's vendor calls. 1 handled, 0 not handled.
class INKS1Plugin : public Steinberg::FUnknown {
public:
    virtual Steinberg::int32 PLUGIN_API VendorCall(Steinberg::int32 index, Steinberg::TPtrInt value, void* data) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKS1Plugin, 0x4E93AF45, 0xA4904C68, 0xBF41B535, 0x443028AE)

// Answered by the plug-in: the parameter pages and properties, written into the
// host's stream. 0 written, 1 not written.
class INKSMetadataPlugin : public Steinberg::FUnknown {
public:
    virtual Steinberg::int32 PLUGIN_API RequestMetadata(Steinberg::IBStream* stream) = 0;

    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKSMetadataPlugin, 0x5F2E1675, 0x46C24B61, 0x87684487, 0x53E4FD07)

} // namespace Velbrin::WrapperLib::nks

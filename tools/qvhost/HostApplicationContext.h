#pragma once
// The host context a plug-in receives in initialize: the host's name, the
// messages and attribute lists it may ask the host to create, and the list of
// interfaces the host supports.
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/hosting/pluginterfacesupport.h"

#include "pluginterfaces/base/smartpointer.h"

#include <string>

namespace Velbrin::QvHost {

class HostApplicationContext : public Steinberg::Vst::IHostApplication {
public:
    explicit HostApplicationContext(std::u16string name = u"qvhost");
    HostApplicationContext(const HostApplicationContext&) = delete;
    HostApplicationContext& operator=(const HostApplicationContext&) = delete;
    virtual ~HostApplicationContext() = default;

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    // IMessage and IAttributeList objects, owned by the caller.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    // FUnknown, IHostApplication and IPlugInterfaceSupport. The host owns this object
    // for the whole session: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::u16string mName;
    Steinberg::IPtr<Steinberg::Vst::PlugInterfaceSupport> mInterfaceSupport;
};

} // namespace Velbrin::QvHost

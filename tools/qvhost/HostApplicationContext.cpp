#include "tools/qvhost/HostApplicationContext.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cstring>

namespace Velbrin::QvHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

HostApplicationContext::HostApplicationContext(std::u16string name)
    : mName(std::move(name))
    , mInterfaceSupport(owned(new PlugInterfaceSupport()))
{
}

tresult PLUGIN_API HostApplicationContext::getName(String128 name)
{
    std::memset(name, 0, sizeof(String128));
    const std::size_t length = std::min<std::size_t>(mName.size(), 127);
    std::memcpy(name, mName.data(), length * sizeof(char16_t));
    return kResultOk;
}

tresult PLUGIN_API HostApplicationContext::createInstance(TUID cid, TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(cid, IMessage::iid) && FUnknownPrivate::iidEqual(iid, IMessage::iid)) {
        *obj = static_cast<IMessage*>(new HostMessage());
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid) && FUnknownPrivate::iidEqual(iid, IAttributeList::iid)) {
        *obj = static_cast<IAttributeList*>(new HostAttributeList());
        return kResultOk;
    }
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API HostApplicationContext::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IHostApplication::iid)) {
        *obj = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IPlugInterfaceSupport::iid))
        return mInterfaceSupport->queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Velbrin::QvHost

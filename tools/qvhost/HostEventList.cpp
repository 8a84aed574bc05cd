#include "tools/qvhost/HostEventList.h"

#include <algorithm>

namespace Velbrin::QvHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

HostEventList::HostEventList(int32 capacity)
    : mCapacity(static_cast<std::size_t>(std::max(capacity, 1)))
{
    mEvents.reserve(mCapacity);
}

int32 PLUGIN_API HostEventList::getEventCount()
{
    return static_cast<int32>(mEvents.size());
}

tresult PLUGIN_API HostEventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = mEvents[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API HostEventList::addEvent(Event& e)
{
    if (mEvents.size() >= mCapacity)
        return kResultFalse;
    mEvents.push_back(e);
    return kResultOk;
}

tresult PLUGIN_API HostEventList::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IEventList::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Velbrin::QvHost

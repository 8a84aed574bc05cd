#include "wrapperlib/src/VST3/Vst2ProcessInputs.h"

namespace Velbrin::WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <class Interface>
tresult AnswerQuery(Interface* self, const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace

Vst2EventList::Vst2EventList(std::size_t capacity) : mEvents(capacity) {}

int32 PLUGIN_API Vst2EventList::getEventCount()
{
    return static_cast<int32>(mCount);
}

tresult PLUGIN_API Vst2EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCount)
        return kInvalidArgument;
    e = mEvents[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::addEvent(Event& e)
{
    if (mCount >= mEvents.size())
        return kResultFalse;
    mEvents[mCount++] = e;
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::queryInterface(const TUID iid, void** obj)
{
    return AnswerQuery<IEventList>(this, iid, obj);
}

void Vst2ParamValueQueue::Reset(ParamID id)
{
    mId = id;
    mCount = 0;
}

tresult PLUGIN_API Vst2ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCount)
        return kInvalidArgument;
    sampleOffset = mPoints[static_cast<std::size_t>(index)].offset;
    value = mPoints[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API Vst2ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    if (mCount == kMaxPoints) {
        mPoints[kMaxPoints - 1] = {sampleOffset, value};
        index = static_cast<int32>(kMaxPoints - 1);
        return kResultOk;
    }
    mPoints[mCount] = {sampleOffset, value};
    index = static_cast<int32>(mCount++);
    return kResultOk;
}

tresult PLUGIN_API Vst2ParamValueQueue::queryInterface(const TUID iid, void** obj)
{
    return AnswerQuery<IParamValueQueue>(this, iid, obj);
}

Vst2ParameterChanges::Vst2ParameterChanges(std::size_t capacity) : mQueues(capacity) {}

bool Vst2ParameterChanges::AddChange(ParamID id, int32 sampleOffset, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    if (queue == nullptr)
        return false;
    int32 pointIndex = 0;
    return queue->addPoint(sampleOffset, value, pointIndex) == kResultOk;
}

IParamValueQueue* PLUGIN_API Vst2ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCount)
        return nullptr;
    return &mQueues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API Vst2ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (std::size_t i = 0; i < mCount; ++i) {
        if (mQueues[i].getParameterId() == id) {
            index = static_cast<int32>(i);
            return &mQueues[i];
        }
    }
    if (mCount >= mQueues.size())
        return nullptr;
    mQueues[mCount].Reset(id);
    index = static_cast<int32>(mCount);
    return &mQueues[mCount++];
}

tresult PLUGIN_API Vst2ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return AnswerQuery<IParameterChanges>(this, iid, obj);
}

} // namespace Velbrin::WrapperLib

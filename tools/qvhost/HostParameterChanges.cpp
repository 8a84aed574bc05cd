#include "tools/qvhost/HostParameterChanges.h"

#include <algorithm>

namespace Velbrin::QvHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

HostParamValueQueue::HostParamValueQueue(int32 maxPoints)
    : mMaxPoints(static_cast<std::size_t>(std::max(maxPoints, 1)))
{
    mPoints.reserve(mMaxPoints);
}

void HostParamValueQueue::Reset(ParamID id)
{
    mId = id;
    mPoints.clear();
}

int32 PLUGIN_API HostParamValueQueue::getPointCount()
{
    return static_cast<int32>(mPoints.size());
}

tresult PLUGIN_API HostParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = mPoints[static_cast<std::size_t>(index)].first;
    value = mPoints[static_cast<std::size_t>(index)].second;
    return kResultOk;
}

tresult PLUGIN_API HostParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    auto position = std::lower_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                                     [](const auto& point, int32 offset) { return point.first < offset; });
    if (position != mPoints.end() && position->first == sampleOffset) {
        position->second = value;
    } else {
        if (mPoints.size() >= mMaxPoints)
            return kResultFalse;
        position = mPoints.insert(position, {sampleOffset, value});
    }
    index = static_cast<int32>(position - mPoints.begin());
    return kResultOk;
}

tresult PLUGIN_API HostParamValueQueue::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IParamValueQueue::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IParamValueQueue*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

HostParameterChanges::HostParameterChanges(int32 maxParameters, int32 maxPointsPerParameter)
{
    mQueues.reserve(static_cast<std::size_t>(std::max(maxParameters, 1)));
    for (int32 i = 0; i < std::max(maxParameters, 1); ++i)
        mQueues.emplace_back(maxPointsPerParameter);
}

IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= mUsed)
        return nullptr;
    return &mQueues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < mUsed; ++i) {
        if (mQueues[static_cast<std::size_t>(i)].getParameterId() == id) {
            index = i;
            return &mQueues[static_cast<std::size_t>(i)];
        }
    }
    if (mUsed >= static_cast<int32>(mQueues.size()))
        return nullptr;
    index = mUsed++;
    HostParamValueQueue& queue = mQueues[static_cast<std::size_t>(index)];
    queue.Reset(id);
    return &queue;
}

tresult PLUGIN_API HostParameterChanges::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IParameterChanges::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IParameterChanges*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Velbrin::QvHost

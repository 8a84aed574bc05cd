#include "tools/qvhost/HostComponentHandler.h"

namespace Velbrin::QvHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API HostComponentHandler::beginEdit(ParamID id)
{
    Record({"beginEdit", id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    Record({"performEdit", id, valueNormalized, 0});
    return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::endEdit(ParamID id)
{
    Record({"endEdit", id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::restartComponent(int32 flags)
{
    Record({"restartComponent", 0, 0.0, flags});
    return kResultOk;
}

std::vector<HostComponentHandler::Call> HostComponentHandler::TakeCalls()
{
    std::lock_guard lock(mMutex);
    return std::exchange(mCalls, {});
}

void HostComponentHandler::Record(Call call)
{
    std::lock_guard lock(mMutex);
    mCalls.push_back(std::move(call));
}

tresult PLUGIN_API HostComponentHandler::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Velbrin::QvHost

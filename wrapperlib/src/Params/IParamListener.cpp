#include "wrapperlib/src/Params/IParamListener.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"

namespace Velbrin::WrapperLib {

IParamListener::~IParamListener()
{
    mDying = true;
    // A dying listener's registry is not touched by RemoveListener, so it can be walked.
    for (const auto& [id, notifier] : mRegistry) {
        if (notifier)
            notifier->RemoveListener(id, this);
    }
    mRegistry.clear();
}

void IParamListener::StopListening(std::uint32_t id)
{
    if (ParameterNotifier* notifier = GetRegisteredNotifier(id))
        notifier->RemoveListener(id, this);
}

void IParamListener::ForgetNotifier(const ParameterNotifier* notifier)
{
    if (mDying)
        return;
    std::erase_if(mRegistry, [notifier](const auto& entry) { return entry.second == notifier; });
}

ParameterNotifier* IParamListener::GetRegisteredNotifier(std::uint32_t id) const
{
    const auto found = mRegistry.find(id);
    return found == mRegistry.end() ? nullptr : found->second;
}

void IParamListener::LeaveRegistry(std::uint32_t id)
{
    if (!mDying)
        mRegistry.erase(id);
}

} // namespace Velbrin::WrapperLib

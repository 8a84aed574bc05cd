#include "wrapperlib/src/Params/GuiParamController.h"

#include "wrapperlib/src/Params/ChangeSource.h"
#include "wrapperlib/src/Params/IParamManager.h"

namespace Velbrin::WrapperLib {

GuiParamController::GuiParamController(IParamManager* manager, std::uint32_t paramId)
    : mManager(manager), mParamId(paramId), mSource(manager ? manager->AddListenerWithSource(paramId, this) : -1)
{
}

GuiParamController::~GuiParamController()
{
    if (mManager)
        mManager->UnregisterController(mParamId, this);
}

void GuiParamController::ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source)
{
    if (source == mSource || id != mParamId)
        return;
    if (source == ChangeSource::kTransient)
        OnParamTransientChange(value);
    else
        OnParamChanged(value, source);
}

} // namespace Velbrin::WrapperLib

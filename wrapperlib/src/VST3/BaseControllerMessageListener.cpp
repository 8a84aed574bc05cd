#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/CLog.h"

#include <exception>

namespace Velbrin::WrapperLib {

BaseControllerMessageListener::BaseControllerMessageListener(BaseController* controller) : mController(controller) {}

BaseControllerMessageListener::~BaseControllerMessageListener()
{
    for (int id = kSlotSwitchTimer; id <= kAudioPreviewTimer; ++id)
        stopTimer(id);
}

void BaseControllerMessageListener::Post(std::int32_t kind, std::int32_t source, std::uint32_t paramId,
                                         ParamValue value)
{
    postMessage(new PostMessageToMessageQueue(kind, source, paramId, std::move(value)));
}

void BaseControllerMessageListener::handleMessage(const juce::Message& message)
{
    if (const auto* posted = dynamic_cast<const PostMessageToMessageQueue*>(&message))
        Deliver(*posted);
}

void BaseControllerMessageListener::Deliver(const PostMessageToMessageQueue& message)
{
    if (mController == nullptr)
        return;
    try {
        switch (message.mKind) {
        case kSetParamValue:
            mController->SetParamValue(message.mSource, message.mParamId, message.mValue);
            break;
        case kSetParamValueIfChanged:
            mController->SetParamValueIfChanged(message.mSource, message.mParamId, message.mValue);
            break;
        case kApplyReceivedState:
            mController->ApplyReceivedState();
            break;
        case kNotifySlotParams:
            mController->NotifySlotParams(static_cast<std::int32_t>(message.mParamId), message.mSource, {});
            break;
        case kSampleRateWarning:
            mController->OnSampleRateWarning();
            break;
        case kLoadMonoStereoDefaultPreset:
            mController->LoadMonoStereoDefaultPreset(message.mValue);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("internal", "[BaseControllerMessageListener] message ", message.mKind,
                          " failed: ", error.what());
    }
}

void BaseControllerMessageListener::timerCallback(int timerId)
{
    if (mController == nullptr)
        return;
    try {
        mController->OnMessageListenerTimer(timerId);
    } catch (const std::exception& error) {
        VELBRIN_LOG_ERROR("internal", "[BaseControllerMessageListener] timer ", timerId, " failed: ", error.what());
    }
}

} // namespace Velbrin::WrapperLib

#pragma once
// Carries work to the controller on the JUCE message thread: parameter changes made
// on other threads, a received state, slot notifications and deferred requests
// arrive as messages and run in posting order; five timers run the controller's
// periodic work. Deleted first by the controller, so that nothing reaches a dying one.
#include "wrapperlib/src/Params/ParamValue.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Velbrin::WrapperLib {

class BaseController;

class BaseControllerMessageListener : public juce::MessageListener, public juce::MultiTimer {
public:
    // Message kinds.
    enum Kind : std::int32_t {
        kSetParamValue = 0,
        kSetParamValueIfChanged = 1,
        kApplyReceivedState = 2,
        kNotifySlotParams = 3,
        kSampleRateWarning = 4,
        kLoadMonoStereoDefaultPreset = 5,
    };
    // Timer ids.
    enum TimerId : int {
        kSlotSwitchTimer = 0,
        kValidateLongPressTimer = 1,
        kFirstStartFocusTimer = 2,
        kMapTabLongPressTimer = 3,
        kAudioPreviewTimer = 4,
    };

    // The message record: kind, change source, parameter id (the slot for kind 3, -1
    // for kinds without a parameter) and value.
    class PostMessageToMessageQueue : public juce::Message {
    public:
        PostMessageToMessageQueue(std::int32_t kind, std::int32_t source, std::uint32_t paramId, ParamValue value)
            : mKind(kind), mSource(source), mParamId(paramId), mValue(std::move(value))
        {
        }
        const std::int32_t mKind;
        const std::int32_t mSource;
        const std::uint32_t mParamId;
        const ParamValue mValue;
    };

    // A null controller makes every message and timer callback do nothing.
    explicit BaseControllerMessageListener(BaseController* controller);
    ~BaseControllerMessageListener() override;

    // Posts the message (any thread; never blocks).
    void Post(std::int32_t kind, std::int32_t source, std::uint32_t paramId, ParamValue value);
    // Runs the message at once (message thread).
    void Deliver(const PostMessageToMessageQueue& message);

    void handleMessage(const juce::Message& message) override;
    void timerCallback(int timerId) override;

private:
    BaseController* mController;
};

} // namespace Velbrin::WrapperLib

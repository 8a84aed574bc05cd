#pragma once
// Carries preset messages to the message thread: a JUCE message listener bound to one
// preset manager, and the message that holds a preset message code. Messages posted to
// a listener that has been destroyed are dropped by JUCE.
#include <juce_events/juce_events.h>

namespace Velbrin::JuceVelbrinLib {

class IPresetManager;

class IPresetManagerMessageListener : public juce::MessageListener {
public:
    class Message : public juce::Message {
    public:
        explicit Message(int code) : mCode(code) {}
        int mCode;
    };

    explicit IPresetManagerMessageListener(IPresetManager& manager) : mManager(manager) {}

    // Codes 0, 1 and 2 reach the manager's listeners; anything else is ignored.
    void handleMessage(const juce::Message& message) override;

private:
    IPresetManager& mManager;
};

} // namespace Velbrin::JuceVelbrinLib

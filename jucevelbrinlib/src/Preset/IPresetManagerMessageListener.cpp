#include "jucevelbrinlib/src/Preset/IPresetManagerMessageListener.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"

namespace Velbrin::JuceVelbrinLib {

void IPresetManagerMessageListener::handleMessage(const juce::Message& message)
{
    if (const auto* presetMessage = dynamic_cast<const Message*>(&message))
        mManager.DeliverPresetMessage(presetMessage->mCode);
}

} // namespace Velbrin::JuceVelbrinLib

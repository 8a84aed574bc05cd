#pragma once
// The controller's share in the JUCE GUI run time, built before everything else of
// the controller and destroyed after it: the first share of the process creates
// JUCE's message manager on the calling thread (which JUCE then treats as its
// message thread), the last one deletes JUCE's shut-down objects and the message
// manager. Other holders of JUCE's counted initialiser share the same count.
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

namespace Velbrin::WrapperLib {

class BaseControllerInitFirst {
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();
    BaseControllerInitFirst(const BaseControllerInitFirst&) = delete;
    BaseControllerInitFirst& operator=(const BaseControllerInitFirst&) = delete;

    // Controllers holding a share in this process.
    static std::int32_t GetControllerShareCount();

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mShare;
};

} // namespace Velbrin::WrapperLib

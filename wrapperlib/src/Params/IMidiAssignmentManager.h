#pragma once
// The controller's MIDI assignment (MIDI learn) manager, as the parameter code sees it.
#include <string>

namespace Velbrin::WrapperLib {

class IMidiAssignmentManager {
public:
    virtual ~IMidiAssignmentManager() = default;
    // The name of the current MIDI controller configuration; empty for the default one.
    virtual std::string GetCurrentMIDIConfigName() const = 0;
};

} // namespace Velbrin::WrapperLib

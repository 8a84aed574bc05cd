#pragma once
// Told of changes of the MIDI assignments (MIDI learn): all of them, the selected
// parameter, one assignment, or the range of one assignment.
#include <cstdint>

namespace Velbrin::JuceVelbrinLib {

class IMidiAssignmentListener {
public:
    virtual ~IMidiAssignmentListener() = default;
    virtual void OnAllAssignmentsChanged() = 0;
    virtual void OnSelectionChanged(std::uint32_t paramId, bool flag) = 0;
    virtual void OnAssignmentChanged(std::int32_t controller, std::uint32_t paramId, std::int32_t channel,
                                     float minimum, float maximum, bool relative) = 0;
    virtual void OnRangeChanged(std::int32_t controller, std::int32_t channel, float minimum, float maximum,
                                bool flag) = 0;
};

} // namespace Velbrin::JuceVelbrinLib

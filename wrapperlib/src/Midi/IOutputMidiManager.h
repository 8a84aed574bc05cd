#pragma once
// The MIDI output manager as the controller drives it: its controller maps (the
// controller keyboards and their port settings), the current controller, and the
// refresh of its output items from the MIDI assignments. The MIDI output manager
// implements it; it starts its send thread when created and joins it when destroyed.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

class IParamListener;

class IOutputMidiManager {
public:
    // The "flags" bits of a controller record.
    static constexpr std::uint32_t kDisplayValues = 0x1;
    static constexpr std::uint32_t kCanSelectFilteringMode = 0x2;

    virtual ~IOutputMidiManager() = default;

    // Loads the controller maps of the file.
    virtual void LoadControllerMaps(const std::string& path) = 0;
    // Gives the map of that name the input and output port settings of a MIDI configuration.
    virtual void SetPortSettings(const std::string& mapName, const std::vector<std::string>& inputs,
                                 const std::vector<std::string>& outputs) = 0;
    virtual std::vector<std::string> GetControllerNames() const = 0;
    virtual std::string GetCurrentControllerName() const = 0;
    virtual std::int32_t GetCurrentControllerIndex() const = 0;
    virtual std::uint32_t GetCurrentControllerFlags() const = 0;
    // Message thread only; any other thread does nothing.
    virtual void SelectControllerByName(const std::string& name) = 0;

    // Linked to the controller keyboards' hardware output.
    virtual bool IsLinkedToHardware() const = 0;
    // The ids of every parameter that its maps name, and the listener to register for them.
    virtual std::set<std::uint32_t> GetMappedParamIds() const = 0;
    virtual IParamListener* GetParamListener() = 0;
    virtual void UnloadControllerMaps() = 0;

    // Refreshes the output items bound to a parameter (-1: all) from the MIDI assignments.
    virtual void UpdateAssignmentItems(std::uint32_t paramId) = 0;
};

} // namespace Velbrin::WrapperLib

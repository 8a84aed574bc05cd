#pragma once
// The hardware output of the maker's controller keyboards (screens and lights) as
// the controller drives it. The hardware output manager implements it.
#include <cstdint>
#include <string>

namespace Velbrin::JuceVelbrinLib {
class PresetData;
}

namespace Velbrin::WrapperLib {

class IOutputHWManager {
public:
    virtual ~IOutputHWManager() = default;

    // A screen command such as "_Q" (quit).
    virtual void SendScreenCommand(const std::string& command, bool flag) = 0;
    virtual void RefreshPresetDisplay(bool immediate) = 0;
    // Clears the display flag of the first screen.
    virtual void ClearFirstScreenDisplayFlag() = 0;
    // True the first time only: the preset was modified since it was shown.
    virtual bool TakeFirstModification() = 0;
    // Shows a parameter, its value and the controller that moved it.
    virtual void ShowValue(std::uint32_t paramId, float value, int controller, bool takeOverMode4) = 0;
    virtual void OnPresetChanged(const JuceVelbrinLib::PresetData& preset, bool immediate) = 0;
};

} // namespace Velbrin::WrapperLib

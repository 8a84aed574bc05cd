#pragma once
// The controller's parameter face: edits, listeners, lookups by id and the reserved
// (built-in) parameters. Implemented by the base controller; widgets, actions and the
// MIDI managers reach parameters through it.
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/math/mapping/RangedPotardMapping.h"

#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class IMidiAssignmentManager;
class IParamListener;
class ParamDescriptor;

class IParamManager {
public:
    virtual ~IParamManager() = default;

    virtual IMidiAssignmentManager* GetMidiAssignmentManager() = 0;
    // MIDI learn and macro assignment: a widget was touched; the binding value is passed
    // through for the product's controller.
    virtual void SetLastSelectedParameterId(std::uint32_t id, bool deselect, bool toggle,
                                            std::int64_t bindingValue) = 0;
    virtual void ClearMidiLearnSelection() = 0;
    // The id selected for MIDI learn, or -1.
    virtual std::uint32_t GetMidiLearnSelection() = 0;

    // The edit gesture of a user change (host gesture and undo transaction).
    virtual void BeginParamEdit(int source, std::uint32_t id) = 0;
    virtual void EndParamEdit(int source, std::uint32_t id) = 0;
    // Applies a change; true when it was accepted (or posted to the message thread).
    virtual bool SetParamValue(int source, std::uint32_t id, const ParamValue& value) = 0;

    // Hooks of the plug-in view, called by the widget bindings.
    virtual void NotifyViewValueSet(std::uint32_t id, std::int64_t bindingValue) = 0;
    virtual void NotifyViewGestureBegun(std::uint32_t id, std::int64_t bindingValue) = 0;
    virtual void NotifyViewGestureEnded(std::uint32_t id, std::int64_t bindingValue) = 0;

    // Renames the parameter for the host; an empty text restores the description's name.
    virtual void SetParamTitle(std::uint32_t id, const std::string& title) = 0;
    // No effect for -1 or an unknown id.
    virtual void SetParamDefaultValue(std::uint32_t id, float value) = 0;
    // A normalised value through the parameter's own conversion.
    virtual ParamValue ConvertParamValue(std::uint32_t id, const ParamValue& value) = 0;
    // Copies the mapping into the host parameter and its description.
    virtual void SetParamMapping(std::uint32_t id, const MappingTools::PotardRange& mapping) = 0;
    virtual void SetParamUnit(std::uint32_t id, const std::string& unit) = 0;

    // Registers the listener for the id (nothing for -1) and returns a fresh change source.
    virtual int AddListenerWithSource(std::uint32_t id, IParamListener* listener) = 0;
    virtual void UnregisterController(std::uint32_t id, IParamListener* listener) = 0;
    virtual void ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId) = 0;
    // Throw std::out_of_range "ParamInterface <id> not found" for -1 or an unknown id.
    virtual ParamInterface& GetParamInterface(std::uint32_t id) = 0;
    virtual const ParamInterface& GetParamInterface(std::uint32_t id) const = 0;
    // Registers the listener and returns the parameter; throws like GetParamInterface.
    virtual ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) = 0;

    // Reserved parameters by kind and slot: 22 internal kinds, 67 further internal
    // ("extra") kinds and 34 host-visible kinds. The register operations answer whether
    // the reserved parameter exists.
    virtual bool RegisterReservedInternal(int kind, int slot, IParamListener* listener) = 0;
    virtual bool UnregisterReservedInternal(int kind, int slot, IParamListener* listener) = 0;
    virtual bool RegisterReservedExtra(int kind, int slot, IParamListener* listener) = 0;
    virtual bool UnregisterReservedExtra(int kind, int slot, IParamListener* listener) = 0;
    virtual ParamInterface* GetReservedExtra(int kind, int slot) = 0;
    virtual const ParamInterface* GetReservedExtra(int kind, int slot) const = 0;
    // Throw std::out_of_range "ParamInterface for reserved vst|internal <name> not found".
    virtual ParamInterface& GetReservedVst(int kind, int slot) = 0;
    virtual ParamInterface& GetReservedInternal(int kind, int slot) = 0;
    virtual const ParamInterface& GetReservedVst(int kind, int slot) const = 0;
    virtual const ParamInterface& GetReservedInternal(int kind, int slot) const = 0;
    virtual bool HasReservedVst(int kind, int slot) const = 0;
    virtual bool HasReservedInternal(int kind, int slot) const = 0;
    virtual const ParamDescriptor& GetParamDescriptor(std::uint32_t id) const = 0;

    // True while a slot view is active, a preset loads or the controller is busy.
    virtual bool IsViewOrLoadingActive() const = 0;
    virtual bool GetPresetManagerFlag() const = 0;
    virtual void ReservedParamManagerHook() {}
};

} // namespace Velbrin::WrapperLib

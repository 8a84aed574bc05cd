#pragma once
// The macro mapping manager as the controller drives it: slot set-up and reloads,
// the mirroring of macro targets on every parameter change, and the queries the
// change path, the state and the views ask. The mapping manager implements it.
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::WrapperLib {

struct SlotContext;

class IParamMappingMgr {
public:
    // The controller keyboard's part buttons whose held state changes a parameter change.
    enum HeldButton : int { kLive = 0, kPart1 = 1, kPart2 = 2 };

    virtual ~IParamMappingMgr() = default;

    // ---- Set-up and tear-down ----
    virtual void SetControllerNames(const std::vector<std::string>& names) = 0;
    // Slot 0 from the preset manager; false refuses the controller's start.
    virtual bool InitializeFromPresetManager() = 0;
    virtual void InitializeSlot(int slot, std::int32_t instrumentKey, const SlotContext& context) = 0;
    virtual void LoadSlotMacros(int slot) = 0;
    virtual void SetInitialized(bool initialized) = 0;
    virtual void LoadDefaultMacroSlot() = 0;
    virtual void TearDown() = 0;
    // The view flag, then every assignment re-applied and the current page refreshed.
    virtual void SetViewAttached(bool attached) = 0;

    // ---- Slot reloads ----
    virtual void RefreshSlots(int index, std::function<void()> callback) = 0;
    virtual void LoadCurrentSlot(int mode, int slot, std::optional<std::size_t> page) = 0;
    // Before another instrument takes the slot: forgets its mapped texts and assignments.
    virtual void PrepareSlot(int slot, bool keyIsZero) = 0;
    virtual void ResetSlot(int slot) = 0;
    virtual void ReloadSlot(int slot) = 0;

    // ---- State read by the change path ----
    virtual bool IsButtonHeld(HeldButton button) const = 0;
    virtual bool IsMacroAssignInProgress() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool HasMacroTargets(std::uint32_t paramId) const = 0;
    // The parameter the id is mapped to, when it is in the slots' mapping tables.
    virtual std::optional<std::uint32_t> FindMappedParam(std::uint32_t paramId) const = 0;

    // ---- Change operations ----
    virtual void OnMacroKindChanged(int source, std::uint32_t paramId, const ParamValue& value) = 0;
    virtual void OnMappableChanged(std::uint32_t paramId, const ParamValue& value) = 0;
    virtual void OnMappingRoleChanged(int source, std::uint32_t paramId) = 0;
    virtual std::optional<std::uint32_t> FindMappingTarget(const std::string& mappingName, std::int32_t index) = 0;
    virtual void ApplyMappedAmount(int source, std::uint32_t target, const ParamValue& value) = 0;
    virtual void OnMacroNameChanged(std::uint32_t paramId) = 0;
    // Makes the parameter a target of the macro being assigned.
    virtual void AssignToCurrentMacro(std::uint32_t paramId) = 0;

    // ---- Queries of the views and presets ----
    virtual bool IsMacroEdited(std::size_t macro) const = 0;
    virtual bool AnyMacroAssigned() const = 0;
    virtual bool GenerateMacros(int slot, std::optional<std::size_t> macro) = 0;
};

} // namespace Velbrin::WrapperLib

#pragma once
// What the preset manager, its parameter wrapper, its loader and the undoable changes
// need of the base controller that the host drives: parameters per bank, the preset undo
// record, the processing hand-over of a preset load, slot settings, and the services the
// UI library reaches through the preset manager. BaseController implements it.
#include "wrapperlib/src/Params/UndoTypes.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velbrin::JuceVelbrinLib {
namespace DeclarativeUI {
class UIBuilder;
} // namespace DeclarativeUI
class IPresetManager;
class SmartComponent;
struct FileToExport;
struct FileToImport;
struct PlaylistEntry;
} // namespace Velbrin::JuceVelbrinLib

namespace Velbrin::WrapperLib {

class BaseParameter;
class IParamManager;
class OutputHWManager;
class ParamDescriptor;

// The controller's two parameter banks: the one the host and the editor see, and the
// one a background preset load fills.
inline constexpr int kLiveBank = 0;
inline constexpr int kAlternateBank = 1;

// What the controller's versioned-preset converter is handed for one slot.
struct PresetConversionContext {
    std::int32_t mInstrumentKey = 0;
    std::string mPrefix; // "_Slot<n>_" above slot 0
    int mSlot = 0;
    JuceVelbrinLib::PresetData* mPreset = nullptr;
    const JuceVelbrinLib::PresetDataId* mSlotId = nullptr;
};

// Turns a system-exclusive bank file into presets.
class ISysExBankConverter {
public:
    virtual ~ISysExBankConverter() = default;
    virtual void Convert(const std::string& file, std::vector<JuceVelbrinLib::PresetData>& presets,
                         const std::string& bankName) = 0;
};

class IBaseController {
public:
    virtual ~IBaseController() = default;

    // ---- Parameters ------------------------------------------------------------------

    virtual IParamManager& GetParamManager() = 0;
    // -1 when the id is -1, unknown or holds data.
    virtual float GetParamFloat(std::uint32_t id) = 0;
    // The instrument key of a slot record of a bank (0: none).
    virtual std::int32_t GetSlotInstrumentKey(int slot, int bank) const = 0;
    // The parameter object of a bank, or null.
    virtual BaseParameter* FindLiveParam(std::uint32_t id, int bank) = 0;
    // Rebuilds the slot's internal parameters of a bank when its instrument changed.
    virtual void EnsureSlotParams(int slot, int bank, std::int32_t instrumentId) = 0;
    // The mapping manager reports that the user changed macros.
    virtual bool HasUserChangedMacros() = 0;
    // The versioned-preset converter: false, nothing changed, in this system.
    virtual bool ConvertVersionedPreset(PresetConversionContext& context) = 0;
    // Writes the value into the processing data of the id's slot, when processing exists
    // and engine writes are not blocked.
    virtual void WriteEngineParamValue(std::uint32_t id, float value) = 0;

    // ---- Preset manager and undo -------------------------------------------------------

    virtual JuceVelbrinLib::IPresetManager* GetPresetManager() = 0;
    virtual IUndoSystem* GetUndoSystem() = 0;
    virtual IUndoSystemGetter* GetUndoSystemGetter() = 0;
    virtual void BeginPresetUndo(int part) = 0;
    virtual void EndPresetUndo() = 0;
    virtual void CancelPresetUndo() = 0;
    virtual bool IsPresetUndoOpen() const = 0;

    // ---- Flags ---------------------------------------------------------------------------

    virtual void SetPresetLoadingFlag(bool loading) = 0;
    virtual bool IsPresetLoadingFlag() const = 0;
    virtual bool IsSlotSwitchInProgress() const = 0;

    // ---- Processing hand-over of a preset load ------------------------------------------

    virtual bool IsProcessingRunning() = 0;
    virtual void ApplyPendingProcessorChanges() = 0;
    // Raises the slot's hold request and waits (at most 100 ms) until the slot holds.
    virtual void SuspendSlotProcessing(int slot) = 0;
    // Clears the processing request of one slot; with keepReady a request that is ready
    // stays for the processing side.
    virtual void ClearSlotProcessingRequest(int slot, bool keepReady) = 0;
    virtual void ResumeSlotProcessing() = 0;
    virtual void SwitchSlotInstruments(const std::array<std::int32_t, 3>& instrumentIds, int bank) = 0;
    // Writes the requested instrument of slot 1..3 of a bank, raises its switch request
    // and starts the controller's timer 0; false when the slot has no processor.
    virtual bool RequestSlotInstrumentSwitch(int slot, std::int32_t instrumentId, int bank) = 0;
    virtual bool IsSlotInstrumentSwitchPending(int slot) = 0;
    virtual void PrepareSlotInstrument(int slot, std::int32_t instrumentId) = 0;
    virtual void ReconcileBanks(int slot) = 0;
    // The mapping manager forgets its cached macro state.
    virtual void ForgetMappingCache() = 0;
    // Locks the slot in the slot mixer (slot 0: every processor slot); false without a
    // slot mixer and processor manager.
    virtual bool LockMixerSlots(int slot) = 0;
    virtual void CommitLoadedSlot(int slot, bool fromAlternateBank) = 0;
    // Re-applies the parameter actions of the slot (slot 0: of all three); true when one
    // changed a value.
    virtual bool ReapplyParameterActions(int slot) = 0;
    virtual void ReloadSlotSamples(int slot) = 0;
    virtual bool ApplyPresetToProcessors(int slot) = 0;
    virtual void UnlockMixerSlots(int slot) = 0;
    // Marks the slot's parameters (slot 0: all three slots) and notifies their listeners;
    // mode 4 then finishes the slot and calls the manager's SetPresetLoading (false, slot).
    virtual void RefreshSlotParameters(int slot, int mode) = 0;
    // restartComponent (kParamValuesChanged) when the host gave a component handler.
    virtual void RestartComponentParamValuesChanged() = 0;

    // ---- Editor, mappings and hardware ---------------------------------------------------

    virtual JuceVelbrinLib::DeclarativeUI::UIBuilder* GetUIBuilder() = 0;
    // A new builder over the preset manager; the caller owns it.
    virtual JuceVelbrinLib::DeclarativeUI::UIBuilder* CreateUIBuilder(int slot, JuceVelbrinLib::SmartComponent* root) = 0;
    // Rebuilds the editor of slot 1..3 for its child preset's instrument.
    virtual void RebuildSlotEditor(int slot) = 0;
    // Hands the edited slot to the mapping manager; back on slot 0 from another slot its
    // edit-mode parameter returns to 0.
    virtual void SetMappingEditedSlot(int slot, int previousSlot) = 0;
    virtual bool LoadMappingPage(int slot, std::optional<std::size_t> page) = 0;
    // ParamMappingMgr::LoadCurrentSlot with mode 2.
    virtual void LoadSlotMappings(int slot, std::optional<std::size_t> page) = 0;
    virtual OutputHWManager* GetHardwareOutputManager() = 0;
    virtual void ShowControlOnKeyboard(int control) = 0;
    virtual void ShowPlaylistEntryOnKeyboard(const JuceVelbrinLib::PlaylistEntry& entry) = 0;
    virtual bool OpenProductWebPage(const std::string& page, const std::string& anchor, bool external) = 0;
    virtual void ExportNksFiles(const std::string& folder, const std::string& name, bool flag) = 0;

    // ---- State, settings and samples ------------------------------------------------------

    virtual bool SetStateFromPresetData(const JuceVelbrinLib::PresetData& state, bool flag, bool y) = 0;
    virtual JuceVelbrinLib::PresetData GetCurrentPresetData() = 0;
    virtual bool GetSlotConstant(const std::string& key, std::string& out, int slot) = 0;
    virtual bool GetSlotNumber(const std::string& key, float& out, int slot) = 0;
    virtual void SetSlotSetting(const std::string& key, const std::string& text, int slot, bool save) = 0;
    virtual void SetSlotSetting(const std::string& key, float value, int slot, bool save) = 0;
    virtual bool IsMidiAssignActive() = 0;
    virtual ISysExBankConverter* GetSysExBankConverter() = 0;
    virtual void CollectSampleFiles(const JuceVelbrinLib::PresetData& preset,
                                    std::vector<JuceVelbrinLib::FileToExport>& files, int flag) = 0;
    virtual void RestoreSampleFiles(JuceVelbrinLib::PresetData& preset,
                                    std::vector<JuceVelbrinLib::FileToImport>& files, int flag) = 0;
    // Plays the file in the audio preview player when it differs from the current one.
    virtual void SetPreviewFile(const std::string& path) = 0;

    // ---- Hooks with fixed answers ----------------------------------------------------------

    virtual bool ControllerHookA() = 0;
    virtual bool ControllerHookB() = 0;
    virtual bool ControllerHookC() = 0;
    virtual bool ControllerQueryD() = 0;
    virtual bool IsSlotBusy(int slot) = 0;
};

} // namespace Velbrin::WrapperLib

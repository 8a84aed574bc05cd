#pragma once
// The object a VST3 host creates for each plug-in instance: component, audio
// processor and edit controller at once, and the hub that every manager reaches.
//
// It owns the slots' parameters in two banks (live, and the one a background preset
// load fills), carries every parameter change through one road (undo, preset mark,
// store, listeners, macro mapping, host or engine), maps MIDI controllers, reads the
// instruments' actions, saves and restores the plug-in state as a preset record,
// and runs the processing slots. Collaborators that arrive with later parts of the
// plug-in (MIDI assignments and output, macro mapping, the preset browser, the view)
// sit behind interfaces and may be absent.
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "wrapperlib/src/VST3/IVst2HostLink.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/SingleComponentEffect.h"
#include "wrapperlib/src/VST3/SlotData.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"
#include "wrapperlib/src/VST3/platform/NksInterfaces.h"

#include "wrapperlib/src/Midi/MidiRPN.h"
#include "wrapperlib/src/Params/IMidiAssignmentManager.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/UndoTypes.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VelbrinProcessor/MixerSlotState.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "basictools/xml_tools.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Velbrin::JuceVelbrinLib {
class IMidiConfigManager;
class IMidiAssignmentListener;
} // namespace Velbrin::JuceVelbrinLib

namespace Velbrin::WrapperLib {

class BaseControllerMessageListener;
class ContentLoader;
class StandaloneHostLink;
class INKSParameterSource;
class IOutputHWManager;
class IOutputMidiManager;
class IParamMappingMgr;
class PlugInsManager;
class PlugInsMixer;
class PresetManager;
class ProcessDataManager;
class AudioPreviewPlayer;
class ProcessingDescriptorTables;
class StreamBuffer;
class IInstrumentDescriptors;
class IProcessingController;
class UndoSystem;
struct ActionParsingContext;

class BaseController : public BaseControllerInitFirst,
                       public SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IBaseController,
                       public IParamManager,
                       public IMidiAssignmentManager,
                       public IParamListener,
                       public IParametersModifier,
                       public StandaloneHostNotifier,
                       public IStandaloneHostListener,
                       public JuceVelbrinLib::IPresetManager::IListener,
                       public IUndoSystemGetter,
                       public IVst2WrappedPlugin,
                       public nks::INKS1Plugin,
                       public nks::INKSMetadataPlugin {
public:
    static constexpr int kNbSlots = 3;
    // The product's name and version as the session data and presets carry them.
    static constexpr const char* kProductName = "Quarvel Connect";
    static constexpr const char* kProductVersion = "3.1.1.1188";
    static constexpr std::int32_t kProductType = 6;
    // Host application names of the wrappers.
    static constexpr const char* kVst2WrapperName = "VST2 Wrapper";
    static constexpr const char* kAuWrapperName = "VST3-AU Wrapper";
    static constexpr const char* kStandaloneName = "Standalone Velbrin";
    static constexpr const char* kAaxWrapperName = "Velbrin AAX Wrapper";

    // A change applied through a completion callback of the slot notifications.
    using Callback = std::function<void()>;

    BaseController();
    ~BaseController() override;

    // ================================================================= host faces
    // IPluginBase (Part of the lifecycle): initialize fails (kResultFalse) when the
    // parameter description cannot be read, the parameters cannot be made or
    // processing cannot start; a second call in a plain VST3 host does nothing.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // The plug-in state: a text archive of one preset record.
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;

    // Parameters of the host.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    // Units: the program-change unit of event bus 0 for channels 0 to 15.
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;

    // Processing.
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // IMidiMapping: which parameter receives a controller of a channel.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    // VST 2 layer and NKS.
    void PLUGIN_API SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback) override;
    Steinberg::int32 PLUGIN_API VendorCall(Steinberg::int32 index, Steinberg::TPtrInt value, void* data) override;
    Steinberg::int32 PLUGIN_API RequestMetadata(Steinberg::IBStream* stream) override;
    NKSHostNotifier& GetNKSHostNotifier() { return mNKSHostNotifier; }
    // Slot 0's parameters as the NKS layout and the units see them.
    const INKSParameterSource& GetNKSParameterSource() const;

    OBJ_METHODS(BaseController, SingleComponentEffect)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IMidiMapping)
        DEF_INTERFACE(IVst2WrappedPlugin)
        DEF_INTERFACE(nks::INKS1Plugin)
        DEF_INTERFACE(nks::INKSMetadataPlugin)
    END_DEFINE_INTERFACES(SingleComponentEffect)
    // The count is set to -1000 before the object deletes itself, so that a late
    // reference taken during destruction never deletes it twice.
    Steinberg::uint32 PLUGIN_API addRef() override { return SingleComponentEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override;

    // ================================================================= state
    bool IsInitialized() const { return mInitialized; }
    bool IsTerminating() const { return mTerminating; }
    bool IsStateReceived() const { return mStateReceived; }
    const std::string& GetHostApplicationName() const { return mHostApplicationName; }
    std::int32_t GetHostFamily() const { return mHostFamily; }
    std::int32_t GetHostType() const { return mHostType; }
    // Overrides the detected host type (the host family follows): hosts that the
    // detection cannot tell apart, and tests.
    void SetHostType(std::int32_t type)
    {
        mHostType = type;
        mHostFamily = HostFamilyOf(type);
    }
    const std::string& GetResourcesVersion() const { return mResourcesVersion; }
    const std::string& GetParamXML() const { return mParamXML; }
    const std::string& GetActionsXML() const { return mActionsXML; }
    const std::string& GetGUIXML() const { return mGUIXML; }
    const std::string& GetControllerMapXML() const { return mControllerMapXML; }
    bool IsInitialStateApplied() const { return mInitialStateApplied; }
    JuceVelbrinLib::PresetData GetControllerState() const;
    JuceVelbrinLib::PresetData& GetDefaultPresetData() { return mDefaultPresetData; }

    // Host wrappers by the name the host reported.
    bool IsVST2Wrapper() const { return mHostApplicationName == kVst2WrapperName; }
    bool IsVST3AUWrapper() const { return mHostApplicationName == kAuWrapperName; }
    bool IsStandaloneHost() const { return mHostApplicationName == kStandaloneName; }
    virtual bool IsAAXWrapper() const { return mHostApplicationName == kAaxWrapperName; }
    bool IsNotWrapped() const { return !IsVST2Wrapper() && !IsVST3AUWrapper() && !IsStandaloneHost() && !IsAAXWrapper(); }
    // The family code of a host type (0 for the hosts without a rule of their own).
    static std::int32_t HostFamilyOf(std::int32_t hostType);

    // Whether process ran since the last call; clears the mark (one atomic exchange).
    bool TakeProcessCalled() { return mProcessCalled.exchange(false); }

    // ================================================================= parameters
    // Slot context of a slot in the active bank (bank 1 on the preset loader's thread
    // while it loads into it), or of a given bank.
    SlotContext GetSlotContext(int slot);
    SlotContext GetSlotContext(int slot, int bank);
    int GetActiveBank() const;
    SlotData& GetSlot(int slot, int bank = kLiveBank);
    InternalParamIndexTable& GetReservedTable(int bank) { return GetInternalParamIds(bank); }

    bool CreateSlotParameters(const SlotContext& context, InternalParamIndexTable& tables, std::int32_t key);
    ParamInterface* FindParam(std::uint32_t id, const SlotContext& context) const;
    VstParam* FindVstParam(std::uint32_t id, const SlotContext& context) const;
    BaseParameter* FindBaseParam(std::uint32_t id, const SlotContext& context) const;
    // The parameter of the id in the active bank, or null (silently) for -1 or a bad slot.
    BaseParameter* FindActiveParam(std::uint32_t id) const;
    ParamInterface* GetParamInterfaceOrNull(std::uint32_t id);
    void StopListening(std::uint32_t id, IParamListener* listener);
    // Registers (or unregisters) the listener for a reserved id; false for -1.
    bool ListenToReserved(std::uint32_t id, IParamListener* listener, bool listen);
    std::optional<std::pair<const void*, std::size_t>> GetParamData(std::uint32_t id);
    std::optional<float> GetParamFloatInContext(std::uint32_t id, const SlotContext& context) const;
    float GetParamFloatAndModified(std::uint32_t id, bool& modified);
    bool GetVstParamInfo(std::uint32_t id, bool& isList, std::size_t& nbItems, std::string& name);
    bool ExportParamNames(const std::string& path, int slot);
    // The slot's parameter dump (names, ids and values) written to a file; ids are the
    // slot's own (slot x 1,000,000 + index, bit 31 for internal ones).
    bool DumpParameters(const std::string& path, int slot, bool includeHelpers);
    // Whether the slot's description has a parameter of that name, and its flags.
    bool HasParam(int slot, const std::string& name) const;
    bool IsParamOptimizeSave(const std::string& name, float& defaultValue, int slot) const;
    bool IsParamSavedInState(const std::string& name, float& defaultValue, int slot) const;
    bool IsParamSavedInPreset(const std::string& name, float& defaultValue, int slot) const;
    bool IsParamResetOnLoad(const std::string& name, int slot) const;
    // The id of a reserved parameter kind of slot 0 in the active bank, or -1.
    std::uint32_t GetReservedInternalId(int kind, int slot = 0) const;
    std::uint32_t GetReservedVstId(int kind, int slot = 0) const;
    std::uint32_t GetReservedExtraId(int kind, int slot = 0) const;
    std::optional<std::uint32_t> GetOptionalHelperId(int kind, int slot = 0) const;

    // ================================================================= changes
    bool SetParamValueIfChanged(int source, std::uint32_t id, const ParamValue& value);
    bool SetParamValueFromSource(int source, std::uint32_t id, const ParamValue& value, ParamInterface* param,
                                 int slot);
    virtual void PushParamToEngine(std::uint32_t id, const ParamValue& value);
    virtual void PostControllerMessage(std::int32_t kind, std::int32_t argument, float value);
    virtual void GetLinkedParamValues(std::uint32_t id, float value, std::vector<std::pair<std::uint32_t, float>>& out);
    std::uint32_t GetParamIdAutomation() const { return mParamIdAutomation; }
    // A step of an encoder: whole steps and a fraction, at least one item of a list.
    struct EncoderStep {
        std::int32_t mSteps = 0;
        float mFraction = 0.0f;
    };
    void StepParamValue(std::uint32_t id, EncoderStep step);
    // The macro queries of the views, through the mapping manager (false without one).
    bool IsAnyMacroEdited();
    bool IsAnyMacroAssigned();
    bool GenerateSlotMacros(int slot, std::optional<std::size_t> macro);
    void LoadMappingSlot(int slot, std::optional<std::size_t> page);
    void SetVariation(float value);
    void ResetMIDIController();

    // ================================================================= MIDI
    bool HandleRPNMessage(std::uint32_t& outId, float& outValue, const MidiRPN::Message& message);
    bool HandleProgramChange(std::uint32_t tag, double value, std::int32_t selectedChannelIndex);
    virtual std::uint32_t GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                                       bool keyboardConfig);
    virtual bool IsLearnableController(std::int32_t controller, std::int32_t channel);
    virtual void LearnMidiController(std::int32_t controller, std::int32_t channel);
    bool IsMidiAssignModeOn();
    void SetMidiAssignModeOn(bool on);
    void SetMidiLearnSelection(std::uint32_t id, bool flag);
    bool SetMIDICCAssigned(std::uint32_t id, std::int32_t controller, std::int32_t channel, bool keyboardConfig,
                           bool notifyHost);
    void SetAssignmentRelative(bool relative, std::int32_t controller, std::int32_t channel, bool keyboardConfig);
    void SetAssignmentRange(float minimum, float maximum, std::int32_t controller, std::int32_t channel,
                            bool keyboardConfig);
    bool SetAssignmentTakeOver(std::int32_t mode, std::int32_t controller, std::int32_t channel, bool keyboardConfig);
    void DeleteMIDIConfig(const std::string& name);
    void NotifyAssignmentsReset();
    void NotifyAssignmentChanged(std::int32_t controller, std::uint32_t paramId, std::int32_t channel, float minimum,
                                 float maximum, bool relative);
    void AddMidiAssignmentListener(JuceVelbrinLib::IMidiAssignmentListener* listener);
    void RemoveMidiAssignmentListener(JuceVelbrinLib::IMidiAssignmentListener* listener);
    std::string GetParamName(std::uint32_t id) const;
    static bool IsAfterTouchController(std::int32_t controller) { return controller == 128; }
    static bool IsPitchBendController(std::int32_t controller) { return controller == 129; }
    static bool MatchesHelperGrid(std::uint32_t channels, std::uint32_t controllers)
    {
        return channels == 16 && controllers == 130;
    }
    // The selected MIDI channel index (0 all, 1-16 one channel) and the MPE settings,
    // read from slot 0's parameters.
    std::int32_t GetSelectedMidiChannelIndex();
    // 0 or the channel (1-16) on which program changes, bank selects are taken.
    std::int32_t GetProgramChangeChannel();
    virtual void handleIncomingMidiMessage() {}

    // ================================================================= keyboards
    // Plays or releases key 0-127 of slot 0's on-screen keyboard ("KeyboardNote1" + key)
    // for the on-screen and the computer keyboard: one gesture, change source 2, value
    // 100/127 when on, else 0. A release of a key that is already up is skipped unless
    // forced; keys above 127 and a description without the keyboard do nothing.
    void SetKeyboardNote(std::uint32_t keyIndex, bool on, bool force);
    // The running product's type (5 for an effect product); the views and the computer
    // keyboard offer some features to instruments only.
    virtual std::int32_t GetProductType() const { return kProductType; }

    // ================================================================= collaborators
    JuceVelbrinLib::IMidiConfigManager* GetMidiConfigManager() const { return mMidiConfig.get(); }
    IOutputMidiManager* GetOutputMidiManager() const { return mOutputMidiManager.get(); }
    IOutputHWManager* GetOutputHWManager() const { return mOutputHWManager.get(); }
    IParamMappingMgr* GetParamMappingMgr() const { return mParamMappingMgr.get(); }
    ContentLoader* GetContentLoader() const { return mContentLoader.get(); }
    PresetManager* GetPresetManagerObject() const { return mPresetManager.get(); }
    BaseControllerMessageListener* GetMessageListener() const { return mMessageListener.get(); }
    const InstrumentParamDescProxy& GetDescriptorProxy() const { return mDescriptorProxy; }
    // Installs collaborators that arrive with later parts of the plug-in (and test doubles).
    void SetMidiConfigManager(std::unique_ptr<JuceVelbrinLib::IMidiConfigManager> manager);
    void SetParamMappingMgr(std::unique_ptr<IParamMappingMgr> manager);
    void SetOutputMidiManager(std::unique_ptr<IOutputMidiManager> manager);
    void SetOutputHWManager(std::unique_ptr<IOutputHWManager> manager);

    // ================================================================= lifecycle helpers
    void ComposeFileNames(const std::string& baseName);
    bool ApplyPreferenceValues(int slot);
    bool SaveParamsToPreferences(int slot, std::optional<std::uint32_t> id = std::nullopt);
    bool GetSlotNamedId(const std::string& name, int slot, std::uint32_t& id);
    void SetViewAttached(bool attached);
    // The slot's activity parameters and processing (the slot GUIs are the editor's).
    virtual void SetSlotActive(int slot, std::int32_t instrumentKey);
    bool SetMonoModes(bool monoInput, bool monoOutput);

    // ================================================================= actions
    void LoadSlotActions(const SlotContext& context, const std::string& instrumentName);
    virtual void ReadActionNodes(const SlotContext& context, const XMLNode& element, ActionParsingContext& parsing);
    // An action of the product, by element name; null when it knows none.
    virtual std::unique_ptr<IParamAction> CreateAction(const XMLNode& element, ActionParsingContext& parsing);

    // ================================================================= state
    bool setStateFromPresetData(JuceVelbrinLib::PresetData& data, bool honourModified);
    bool ApplyReceivedState();
    void AddReservedStateKeys(JuceVelbrinLib::PresetData& data);
    Steinberg::tresult readState(Steinberg::IBStream* state, JuceVelbrinLib::PresetData& out);
    bool LoadDefaultPresetForConfiguration(const std::string& configuration);
    void LoadMonoStereoDefaultPreset(const ParamValue& value);
    void OnSampleRateWarning();
    void OnMessageListenerTimer(int timerId);

    // ================================================================= slots and banks
    void CarryOverSlotValues(int slot);
    void ApplyLoadedSlot(int slot, bool exchange);
    void ReportSlotSamples(SlotData& record);
    void NotifySlotParams(std::int32_t slot, std::int32_t source, const Callback& callback);
    void NotifyParamsOfSlot(int slot, std::int32_t source, const Callback& callback);
    bool SetUpSlotProcessors(const SlotContext& context, const Callback& callback);
    void PushEngineValuesToParams();
    void ApplyEngineValue(int slot, std::uint32_t index, const ParamValue& value, std::int32_t valueCount);
    void SetUpSlotMidiPrefs(std::int32_t slot0Key, std::int32_t key, InternalParamIndexTable& tables, int slot,
                            const std::string& instrumentName);
    void LoadSlotInstrument(int slot, std::int32_t key);
    void UnloadSlot(int slot);
    bool IsSlotInUse(int slot) const;
    std::int32_t GetSlotInstrumentKey(int slot) const;
    bool IsSlotGUIVisible(int slot) const;

    // ================================================================= processing
    virtual bool InitProcessing();
    // The processing-data manager processing uses (a product may supply its own).
    virtual std::unique_ptr<ProcessDataManager> CreateProcessDataManager();
    void BindEngineValueStreams(std::int32_t key, int slot);
    // The display stream that a stream parameter of a slot names, or null: views reach
    // the processor's display streams through this, never through a parameter value.
    StreamBuffer* FindEngineValueStream(int slot, std::uint32_t id);
    void RequestSlotFadeOut(int slot);
    void RequestSlotSwitch(const std::array<std::int32_t, 3>& keys, int bank);
    void CompleteSlotSwitches();
    void DiscardPendingProcessors();
    void LockProcessorSlot(bool lock, int slot);
    // The output safety clip: samples above +8 dBFS bend towards a +12 dBFS ceiling.
    static float SoftClipSample(float sample);
    static void SoftClipOutputs(Steinberg::Vst::ProcessData& data);
    std::uint16_t GetBusyFlags() const { return mBusy; }
    void SetBusyFlags(std::uint16_t busy) { mBusy = busy; }
    // The audio side of a slot switch and of the fades, on the per-block record.
    void ApplySlotRequests(std::int32_t mode);
    void AdvanceSlotFades(std::int32_t sampleCount);
    MixerSlotState& GetProcessContext() { return mProcessContext; }
    PlugInsManager* GetPlugInsManager() const { return mPlugInsManager.get(); }
    ProcessDataManager* GetProcessDataManager() const { return mProcessDataManager.get(); }
    PlugInsMixer* GetPlugInsMixer() const { return mPlugInsMixer.get(); }
    AudioPreviewPlayer* GetPreviewPlayer() const { return mPreviewPlayer.get(); }
    IProcessingController& GetProcessingController();
    // The processing table of an instrument's descriptors (built when missing).
    IInstrumentDescriptors* GetProcessingDescriptors(std::int32_t key);
    // Engine-cache settings handed to the processor manager when processing is set up.
    struct EngineCacheSettings {
        std::uint32_t mCapacity = 0;
        // Processor index -> {wanted, maximum} handlers made ahead.
        std::map<std::int32_t, std::pair<std::uint32_t, std::uint32_t>> mPlan;
        std::int32_t mSendAll = 0;
        std::uint8_t mSecondSetting = 0;
    };
    EngineCacheSettings& GetEngineCacheSettings() { return mEngineCacheSettings; }
    // The switch mode and hold flag of a processing configuration (0 and false without one).
    void SetSlotSwitchMode(std::int32_t mode, bool hold)
    {
        mSwitchMode = mode;
        mHoldFlag = hold;
    }

    // ================================================================= units
    void BuildUnits();
    virtual void ClearUnits();

    // ================================================================= undo
    void SetUndoEnabled(bool enabled, bool clear);
    bool IsUndoEnabled() const { return mUndoEnabled; }
    bool ShouldRecordUndo(std::int32_t source, std::uint32_t id);
    void RecordUndoableParamChange(std::int32_t source, std::uint32_t id, const ParamValue& value, bool force);
    bool TakeLastValueByName(std::uint32_t id, ParamValue& before, const ParamValue& value);
    virtual void NameUndoTransaction(std::int32_t source, std::uint32_t id, const ParamValue& value);
    virtual void OnUndoableChangeRecorded(std::int32_t source, std::uint32_t id, const ParamValue& value);
    UndoSystem* GetUndoSystemObject() const { return mUndoSystem.get(); }

    // ================================================================= IParamManager
    IMidiAssignmentManager* GetMidiAssignmentManager() override { return this; }
    void SetLastSelectedParameterId(std::uint32_t id, bool deselect, bool toggle, std::int64_t bindingValue) override;
    void ClearMidiLearnSelection() override;
    std::uint32_t GetMidiLearnSelection() override;
    void BeginParamEdit(int source, std::uint32_t id) override;
    void EndParamEdit(int source, std::uint32_t id) override;
    bool SetParamValue(int source, std::uint32_t id, const ParamValue& value) override;
    void NotifyViewValueSet(std::uint32_t, std::int64_t) override {}
    void NotifyViewGestureBegun(std::uint32_t, std::int64_t) override {}
    void NotifyViewGestureEnded(std::uint32_t, std::int64_t) override {}
    void SetParamTitle(std::uint32_t id, const std::string& title) override;
    void SetParamDefaultValue(std::uint32_t id, float value) override;
    ParamValue ConvertParamValue(std::uint32_t id, const ParamValue& value) override;
    void SetParamMapping(std::uint32_t id, const MappingTools::PotardRange& mapping) override;
    void SetParamUnit(std::uint32_t id, const std::string& unit) override;
    int AddListenerWithSource(std::uint32_t id, IParamListener* listener) override;
    void UnregisterController(std::uint32_t id, IParamListener* listener) override;
    void ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId) override;
    ParamInterface& GetParamInterface(std::uint32_t id) override;
    const ParamInterface& GetParamInterface(std::uint32_t id) const override;
    ParamInterface& RegisterController(std::uint32_t id, IParamListener* listener) override;
    bool RegisterReservedInternal(int kind, int slot, IParamListener* listener) override;
    bool UnregisterReservedInternal(int kind, int slot, IParamListener* listener) override;
    bool RegisterReservedExtra(int kind, int slot, IParamListener* listener) override;
    bool UnregisterReservedExtra(int kind, int slot, IParamListener* listener) override;
    ParamInterface* GetReservedExtra(int kind, int slot) override;
    const ParamInterface* GetReservedExtra(int kind, int slot) const override;
    ParamInterface& GetReservedVst(int kind, int slot) override;
    ParamInterface& GetReservedInternal(int kind, int slot) override;
    const ParamInterface& GetReservedVst(int kind, int slot) const override;
    const ParamInterface& GetReservedInternal(int kind, int slot) const override;
    bool HasReservedVst(int kind, int slot) const override;
    bool HasReservedInternal(int kind, int slot) const override;
    const ParamDescriptor& GetParamDescriptor(std::uint32_t id) const override;
    bool IsViewOrLoadingActive() const override;
    bool GetPresetManagerFlag() const override;

    // ================================================================= IMidiAssignmentManager
    std::string GetCurrentMIDIConfigName() const override;

    // ================================================================= IParamListener
    // The controller listens to its own built-in parameters; the keyboard handling
    // and the product's controller react to them.
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, int source) override;

    // ================================================================= IParametersModifier
    RawValue GetParamRawValue(std::uint32_t id, bool& modified) const override;
    RawValue GetParamRawValue(std::uint32_t id) const override;

    // ================================================================= standalone host
    // The maker's standalone application registers its listener here: it then receives
    // what was kept and the MIDI ports to open.
    void SetListener(IStandalonePluginListener* listener) override;
    void OnStandaloneHostNotice(std::int32_t kind, const void* data, std::int64_t size) override;

    // ================================================================= preset manager listener
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override;
    void OnSelectedPresetChanged(const JuceVelbrinLib::PresetDataId& id, int slot, int part) override;
    virtual void RefreshHardwarePresetDisplay();

    // ================================================================= IUndoSystemGetter
    void AddUndoSystemListener(IUndoSystem::Listener* listener) override;
    void RemoveUndoSystemListener(IUndoSystem::Listener* listener) override;

    // ================================================================= IBaseController
    IParamManager& GetParamManager() override { return *this; }
    float GetParamFloat(std::uint32_t id) override;
    std::int32_t GetSlotInstrumentKey(int slot, int bank) const override;
    BaseParameter* FindLiveParam(std::uint32_t id, int bank) override;
    void EnsureSlotParams(int slot, int bank, std::int32_t instrumentId) override;
    bool HasUserChangedMacros() override;
    bool ConvertVersionedPreset(PresetConversionContext& context) override;
    void WriteEngineParamValue(std::uint32_t id, float value) override;
    JuceVelbrinLib::IPresetManager* GetPresetManager() override;
    IUndoSystem* GetUndoSystem() override;
    IUndoSystemGetter* GetUndoSystemGetter() override { return this; }
    void BeginPresetUndo(int part) override;
    void EndPresetUndo() override;
    void CancelPresetUndo() override;
    bool IsPresetUndoOpen() const override { return mPresetUndoOpen; }
    void SetPresetLoadingFlag(bool loading) override { mPresetLoading.store(loading); }
    bool IsPresetLoadingFlag() const override { return mPresetLoading.load(); }
    bool IsSlotSwitchInProgress() const override;
    bool IsProcessingRunning() override;
    void ApplyPendingProcessorChanges() override;
    void SuspendSlotProcessing(int slot) override;
    void ClearSlotProcessingRequest(int slot, bool keepReady) override;
    void ResumeSlotProcessing() override;
    void SwitchSlotInstruments(const std::array<std::int32_t, 3>& instrumentIds, int bank) override;
    bool RequestSlotInstrumentSwitch(int slot, std::int32_t instrumentId, int bank) override;
    bool IsSlotInstrumentSwitchPending(int slot) override;
    void PrepareSlotInstrument(int slot, std::int32_t instrumentId) override;
    void ReconcileBanks(int slot) override;
    void ForgetMappingCache() override;
    bool LockMixerSlots(int slot) override;
    void CommitLoadedSlot(int slot, bool fromAlternateBank) override;
    bool ReapplyParameterActions(int slot) override;
    void ReloadSlotSamples(int slot) override;
    bool ApplyPresetToProcessors(int slot) override;
    void UnlockMixerSlots(int slot) override;
    void RefreshSlotParameters(int slot, int mode) override;
    void RestartComponentParamValuesChanged() override;
    JuceVelbrinLib::DeclarativeUI::UIBuilder* GetUIBuilder() override { return nullptr; }
    JuceVelbrinLib::DeclarativeUI::UIBuilder* CreateUIBuilder(int, JuceVelbrinLib::SmartComponent*) override
    {
        return nullptr;
    }
    void RebuildSlotEditor(int) override {}
    void SetMappingEditedSlot(int slot, int previousSlot) override;
    bool LoadMappingPage(int slot, std::optional<std::size_t> page) override;
    void LoadSlotMappings(int slot, std::optional<std::size_t> page) override;
    OutputHWManager* GetHardwareOutputManager() override { return nullptr; }
    void ShowControlOnKeyboard(int) override {}
    void ShowPlaylistEntryOnKeyboard(const JuceVelbrinLib::PlaylistEntry&) override {}
    bool OpenProductWebPage(const std::string&, const std::string&, bool) override { return false; }
    void ExportNksFiles(const std::string&, const std::string&, bool) override {}
    bool SetStateFromPresetData(const JuceVelbrinLib::PresetData& state, bool flag, bool y) override;
    JuceVelbrinLib::PresetData GetCurrentPresetData() override;
    bool GetSlotConstant(const std::string& key, std::string& out, int slot) override;
    bool GetSlotNumber(const std::string& key, float& out, int slot) override;
    void SetSlotSetting(const std::string& key, const std::string& text, int slot, bool save) override;
    void SetSlotSetting(const std::string& key, float value, int slot, bool save) override;
    bool IsMidiAssignActive() override { return IsMidiAssignModeOn(); }
    ISysExBankConverter* GetSysExBankConverter() override { return nullptr; }
    void CollectSampleFiles(const JuceVelbrinLib::PresetData&, std::vector<JuceVelbrinLib::FileToExport>&,
                            int) override
    {
    }
    void RestoreSampleFiles(JuceVelbrinLib::PresetData&, std::vector<JuceVelbrinLib::FileToImport>&, int) override {}
    void SetPreviewFile(const std::string& path) override;
    bool ControllerHookA() override { return true; }
    bool ControllerHookB() override { return true; }
    bool ControllerHookC() override { return true; }
    bool ControllerQueryD() override { return true; }
    bool IsSlotBusy(int slot) override;

protected:
    // ---- virtual factories and hooks of the product's controller ----
    virtual void OnInitialized() {}
    virtual void OnStateReceived() {}
    virtual void OnSlotExchanged(int) {}
    virtual void OnSlotPresetLoaded(int slot, const Callback& callback);
    virtual bool HasSoundStore() const { return false; }
    virtual void CreateOutputMidiManager() {}
    virtual void CreateOutputHWManager() {}
    virtual std::unique_ptr<ContentLoader> CreateContentLoader(std::int32_t key, bool mainSlot,
                                                               const std::vector<std::string>& extraNames);
    // Creates the preset browser's controller with its database and hands it to the
    // preset manager, which owns it.
    virtual void CreatePresetBrowserController(const std::string& databasePath,
                                               const std::vector<std::string>& instrumentNames, bool soundStore);
    // The preset database's instrument keys and the browser's controller.
    void InitPresetDatabase(std::vector<std::int32_t>& keys);
    // One block with samples and outputs, on the audio thread.
    virtual void ProcessBlock(Steinberg::Vst::ProcessData& data);

    // The parameter the message listener's and the keyboard's work needs, of slot 0.
    ParamInterface* FindReservedInternal(int kind, int slot = 0);
    ParamInterface* FindReservedExtra(int kind, int slot = 0);
    ParamInterface* FindReservedVst(int kind, int slot = 0);
    void SetReservedInternalValue(int kind, float value, int source);
    // Sets an item parameter (change source 2) to the item of that name, when it has one.
    void SetItemParamByName(std::uint32_t id, const std::string& itemName);

private:
    class ShellParameters;
    class NKSSource;
    class StandaloneServices;
    class ProcessingLink;
    class SlotParameterSource;

    void InitializeSteps(Steinberg::FUnknown* context, Steinberg::tresult& result);
    void ChooseControllerConfiguration();
    void RegisterBuiltInListeners();
    void RestoreAccessibilityState();
    std::string BuildSessionData() const;
    void LogLookupFailure(std::uint32_t id, const SlotContext& context) const;
    void LogRegistrationFailure(const char* idName, std::uint32_t id, int line, const char* function) const;
    [[noreturn]] void ThrowMissingInterface(std::uint32_t id) const;
    ParamDescriptor const& DescriptorOf(std::uint32_t id) const;
    const InstrumentParamDesc* DescriptorsOfSlot(int slot, int bank = kLiveBank) const;
    bool IsUserChange(int source, std::uint32_t id, const ParamDescriptor& descriptor) const;
    void RunMidiChannelPanic(int source, std::uint32_t id);
    void RunMappingStep(int source, std::uint32_t id, const ParamValue& value, const ParamDescriptor& descriptor);
    void ForwardChange(int source, std::uint32_t id, const ParamValue& value, const ParamDescriptor& descriptor,
                       int slot);
    Steinberg::tresult HandleMidiHelper(std::uint32_t tag, std::uint32_t firstHelper, double value);
    Steinberg::tresult HandleOrdinaryController(std::uint32_t tag, std::int32_t controller, std::int32_t channel,
                                                double value);
    void HandleBankSelect(bool msb, std::int32_t channel, double value);
    void ReadActionNode(const SlotContext& context, const XMLNode& element, ActionParsingContext& parsing);
    void ReadActionFile(const SlotContext& context, const std::string& path, ActionParsingContext& parsing);
    void ResetSlotRecord(SlotData& record);
    bool BuildStateRecord(JuceVelbrinLib::PresetData& record);
    std::int32_t ProcessLatency();
    bool IsSlotProcessorActive(int slot) const;
    void TerminateProcessing();

    // ---- members, in construction order ----
    bool mInitialized = false;
    bool mTerminating = false;
    std::int32_t mNbSlots = kNbSlots;
    ParamDescriptor mDefaultParam;
    InstrumentParamDescProxy mDescriptorProxy;
    JuceVelbrinLib::PresetData mDefaultPresetData;
    std::atomic<bool> mStateReceived{false};
    // The state setState read (any thread) and the message thread applies: one lock.
    mutable std::mutex mStateMutex;
    JuceVelbrinLib::PresetData mControllerState;
    JuceVelbrinLib::PresetData mComponentState;
    std::int32_t mSetStateCount = 0;
    std::unique_ptr<ParameterNotifier> mParameterNotifier;
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllerMapXML;
    std::string mGUIXML;
    std::string mAccessibilityStateFile;
    std::uint16_t mBusy = 0;
    std::uint32_t mParamIdAutomation = kNoParamId;
    std::int32_t mNextGuiChangeSource = 12;
    std::array<SlotData, kNbSlots> mSlots;
    std::array<SlotData, kNbSlots> mAltSlots;
    Steinberg::Vst::ParameterContainer mAltParameters;
    std::unique_ptr<PresetManager> mPresetManager;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    std::unique_ptr<IOutputMidiManager> mOutputMidiManager;
    std::unique_ptr<IOutputHWManager> mOutputHWManager;
    std::unique_ptr<IParamMappingMgr> mParamMappingMgr;
    std::unique_ptr<ContentLoader> mContentLoader;
    std::unique_ptr<JuceVelbrinLib::IMidiConfigManager> mMidiConfig;
    std::vector<JuceVelbrinLib::IMidiAssignmentListener*> mMidiAssignmentListeners;
    MidiRPN mMidiRPN;
    NKSHostNotifier mNKSHostNotifier;
    nks::INKSHost* mNKSHost = nullptr;
    std::string mHostApplicationName;
    std::int32_t mHostType = 0;
    std::int32_t mHostFamily = 0;
    std::int32_t mDefaultInstrumentKey = 0;
    std::unique_ptr<UndoSystem> mUndoSystem;
    bool mLoadingDefaultMacros = false;
    std::uint32_t mPanicParam = kNoParamId;
    std::string mResourcesVersion;
    bool mInitialStateApplied = true;
    bool mNoDefaultMacros = false;
    std::atomic<bool> mPresetLoading{false};
    std::array<bool, kNbSlots> mSlotGUIVisible{};

    // Processing.
    std::atomic<bool> mProcessCalled{false};
    std::atomic<bool> mAnySlotReady{false};
    bool mInProcess = false;
    bool mSkipProcessingInit = false;
    bool mFadeBeforeSwitch = true;
    bool mSampleRateSupported = true;
    bool mShow96kWording = true;
    bool mMultiCore = false;
    std::int32_t mSwitchMode = 0;
    bool mHoldFlag = false;
    EngineCacheSettings mEngineCacheSettings;
    MixerSlotState mProcessContext;
    std::atomic<std::uint32_t> mInstanceStateId{kNoParamId};
    // Scratch of the engine values taken under the read-back lock.
    std::vector<std::tuple<int, std::uint32_t, ParamValue, std::uint32_t>> mEngineValueScratch;
    std::unique_ptr<ProcessingDescriptorTables> mDescriptorTables;
    std::unique_ptr<ProcessingLink> mProcessingLink;
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    std::unique_ptr<AudioPreviewPlayer> mPreviewPlayer;

    // Undo recording.
    bool mUndoEnabled = true;
    std::set<std::uint32_t> mPendingMappedIds;
    bool mPresetUndoOpen = false;
    bool mPresetUndoWasEnabled = false;
    std::int32_t mPresetUndoKind = 0;
    bool mPresetUndoModified = false;
    JuceVelbrinLib::PresetData mPresetUndoBefore;
    JuceVelbrinLib::PresetData mPresetUndoAfter;
    std::string mPresetUndoText;
    std::map<std::string, float> mLastFloatByName;
    std::map<std::string, std::string> mLastTextByName;

    std::unique_ptr<ShellParameters> mShellParameters;
    std::unique_ptr<NKSSource> mNKSSource;
    std::unique_ptr<StandaloneServices> mStandaloneServices;
    std::unique_ptr<StandaloneHostLink> mStandaloneLink;
};

} // namespace Velbrin::WrapperLib

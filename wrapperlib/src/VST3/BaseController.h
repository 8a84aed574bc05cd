#pragma once
// The object a VST3 host creates for each plug-in instance: component, audio
// processor and edit controller at once, and the hub the plug-in's managers reach.
//
// This is the shell: it stores the host context, reads the host's name, declares
// the buses, creates a few stand-in parameters, keeps their values as its state and
// answers process() with silence. The parameter engine, presets, processing slots
// and the view take their places behind the same virtual operations.
#include "wrapperlib/src/VST3/IVst2HostLink.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/SingleComponentEffect.h"
#include "wrapperlib/src/VST3/platform/NksInterfaces.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace Velbrin::WrapperLib {

class BaseController : public SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IVst2WrappedPlugin,
                       public nks::INKS1Plugin {
public:
    static constexpr int kNbSlots = 3;

    // The stand-in parameters of slot 0 (ids are slot x 1,000,000 + index).
    enum ShellParamId : Steinberg::Vst::ParamID {
        kShellParamVolume = 0,
        kShellParamMorph = 1,
    };
    static constexpr std::size_t kShellParamCount = 2;

    BaseController();
    ~BaseController() override;

    // IPluginBase
    // A second call while initialised does nothing. Any failure answers kResultFalse.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent and IEditController: the plug-in state.
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // IAudioProcessor
    // Only stereo: the first input and the first output arrangement, when given, must
    // each have exactly two speakers. Accepting changes nothing.
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    // Takes the host's parameter changes and events; a block without samples or
    // outputs carries only those. Never throws to the host.
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // IMidiMapping: no controller is mapped yet.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    // IVst2WrappedPlugin: the VST 2 layer that wraps this object, for the NKS calls.
    void PLUGIN_API SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback) override;
    // nks::INKS1Plugin: an NKS host's vendor call (VST3, or forwarded by the VST 2 layer).
    Steinberg::int32 PLUGIN_API VendorCall(Steinberg::int32 index, Steinberg::TPtrInt value, void* data) override;
    NKSHostNotifier& GetNKSHostNotifier() { return mNKSHostNotifier; }

    bool IsInitialized() const { return mInitialized; }
    bool IsTerminating() const { return mTerminating; }
    // The name the host application reported in initialize (empty when none).
    const std::string& GetHostApplicationName() const { return mHostApplicationName; }
    // Whether process ran since the last call; clears the mark (one atomic exchange).
    bool TakeProcessCalled();
    // The value the audio side last received from the host for a stand-in
    // parameter; -1.0 for none.
    double GetProcessedParamValue(Steinberg::Vst::ParamID id) const;
    // The number of events the audio side has received.
    std::int64_t GetProcessedEventCount() const { return mProcessedEvents.load(); }

    OBJ_METHODS(BaseController, SingleComponentEffect)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IMidiMapping)
        DEF_INTERFACE(IVst2WrappedPlugin)
        DEF_INTERFACE(nks::INKS1Plugin)
    END_DEFINE_INTERFACES(SingleComponentEffect)
    REFCOUNT_METHODS(SingleComponentEffect)

protected:
    // Called at the end of a successful initialize.
    virtual void OnInitialized() {}
    // Called at the end of setState once a state was read.
    virtual void OnStateReceived() {}

    // Creates the host-visible parameters; false makes initialize fail.
    virtual bool CreateParameters();
    // Declares the buses ("Stereo Out", 16-channel "Midi In") and builds the
    // processing side; false makes initialize fail.
    virtual bool InitProcessing();
    // One block with samples and outputs, on the audio thread.
    virtual void ProcessBlock(Steinberg::Vst::ProcessData& data);

    // The state as bytes, and back; ReadStateBytes changes nothing when it answers false.
    virtual std::string WriteStateBytes();
    virtual bool ReadStateBytes(const std::string& bytes);

private:
    void ReadHostApplicationName(Steinberg::FUnknown* context);
    void ApplyHostParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void CountInputEvents(Steinberg::Vst::IEventList* events);

    bool mInitialized = false;
    bool mTerminating = false;
    bool mStateReceived = false;
    std::string mHostApplicationName;
    std::atomic<bool> mProcessCalled{false};
    std::array<std::atomic<double>, kShellParamCount> mProcessedValues;
    std::atomic<std::int64_t> mProcessedEvents{0};
    NKSHostNotifier mNKSHostNotifier;
};

} // namespace Velbrin::WrapperLib

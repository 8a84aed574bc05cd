#pragma once
// Lets a VST 2 host drive the plug-in's single-component VST3 object: the
// effect record and its dispatcher, processing, parameters, and the state
// as a chunk. To the wrapped object it is the host ("VST2 Wrapper") and the
// component handler whose edits become VST 2 automation.
#include "wrapperlib/src/VST3/IVst2HostLink.h"
#include "wrapperlib/src/VST3/Vst2ProcessInputs.h"
#include "wrapperlib/src/VST3/platform/NksInterfaces.h"
#include "wrapperlib/src/VST3/platform/Vst2Interface.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velbrin::WrapperLib {

class Vst2Wrapper : public IVst2HostObject,
                    public Steinberg::Vst::IHostApplication,
                    public Steinberg::Vst::IComponentHandler {
public:
    // The name the wrapped object reads as its host application's.
    static constexpr char16_t kHostName[] = u"VST2 Wrapper";

    // Creates an object of the class through the factory and wraps it: the object
    // is initialised, its buses activated and the effect record filled. Null when
    // the class cannot be created, lacks a face the layer needs or fails to
    // initialise; nothing is left behind then. The caller keeps its factory reference.
    static Vst2Wrapper* Create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId,
                               std::int32_t vst2UniqueId, Vst2::HostCallback hostCallback);

    // The layer behind an effect record it made; null for any other record.
    static Vst2Wrapper* FromEffect(Vst2::AEffect* effect);

    // IVst2HostObject
    bool IsReady() const override { return mOpen.load(); }
    Vst2::AEffect* GetEffect() override { return &mEffect; }

    // The host's requests (the effect record's entry points lead here). The
    // close request destroys the layer and the wrapped object.
    Vst2::PtrInt Dispatch(std::int32_t opcode, std::int32_t index, Vst2::PtrInt value, void* ptr, float opt);
    void ProcessReplacing(float** inputs, float** outputs, std::int32_t sampleFrames);
    void ProcessAccumulating(float** inputs, float** outputs, std::int32_t sampleFrames);
    void SetParameter(std::int32_t index, float value);
    float GetParameter(std::int32_t index);

    // IHostApplication
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    // IComponentHandler: the wrapped object's edits, passed to the host as automation.
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // The layer owns itself (until the host closes it): references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Vst2Wrapper(Vst2::HostCallback hostCallback, std::int32_t vst2UniqueId);
    ~Vst2Wrapper() override;
    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    bool Init(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    void ReadNames(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    void UpdateIoCounts();
    void UpdateParameterTable();
    void Shutdown();

    Vst2::PtrInt CallHost(std::int32_t opcode, std::int32_t index = 0, Vst2::PtrInt value = 0, void* ptr = nullptr,
                          float opt = 0.0f);
    std::int32_t ParamIndexOf(Steinberg::Vst::ParamID id) const;
    bool ParamIdOf(std::int32_t index, Steinberg::Vst::ParamID& id) const;

    void SetActive(bool active);
    void SetProcessing(bool processing);
    Vst2::PtrInt GetChunk(void** data);
    Vst2::PtrInt SetChunk(const void* data, Vst2::PtrInt size);
    Vst2::PtrInt ProcessEvents(const Vst2::Events* events);
    void AddMidiEvent(const Vst2::MidiEvent& midi);
    Vst2::PtrInt GetParamText(std::int32_t opcode, std::int32_t index, char* text);
    Vst2::PtrInt StringToParameter(std::int32_t index, const char* text);
    Vst2::PtrInt CanDo(const char* capability) const;
    Vst2::PtrInt VendorSpecific(std::int32_t index, Vst2::PtrInt value, void* ptr);

    // Parameter values from the host and from the wrapped object's edits, on their
    // way to the next block. Writers take a short spin lock; the audio thread only
    // tries it and leaves the values for the next block when it is taken.
    void QueueParamChange(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    void TakeQueuedParamChanges();

    Vst2::AEffect mEffect{};
    Vst2::HostCallback mHostCallback = nullptr;
    std::int32_t mUniqueId = 0;
    std::string mEffectName;
    std::string mVendorName;
    std::int32_t mVendorVersion = 0;

    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> mMidiMapping;
    Steinberg::IPtr<IVst2WrappedPlugin> mWrapped;
    Steinberg::IPtr<nks::INKS1Plugin> mNks;
    bool mInitialized = false;

    std::atomic<bool> mOpen{false};
    bool mActive = false;
    bool mProcessing = false;
    double mSampleRate = 44100.0;
    std::int32_t mBlockSize = 1024;
    std::vector<std::int32_t> mInputBusChannels;
    std::vector<std::int32_t> mOutputBusChannels;
    std::int32_t mMidiInputChannels = 0;

    std::vector<Steinberg::Vst::ParamID> mParamIds;
    std::unordered_map<Steinberg::Vst::ParamID, std::int32_t> mParamIndexes;

    std::string mChunk; // the last chunk handed to the host; valid until the next request

    struct QueuedChange {
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };
    std::atomic_flag mQueueLock = ATOMIC_FLAG_INIT;
    std::vector<QueuedChange> mQueued;
    std::size_t mQueuedCount = 0;

    Vst2EventList mEvents;
    Vst2ParameterChanges mParamChanges;
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuffers;
    std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuffers;
    std::vector<std::vector<float>> mScratch; // outputs of the accumulating entry
    std::vector<float*> mScratchPointers;
    std::vector<float*> mSliceInputs;
};

} // namespace Velbrin::WrapperLib

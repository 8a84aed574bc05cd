#include "wrapperlib/src/VST3/Vst2Wrapper.h"

#include "wrapperlib/src/VST3/StateStream.h"
#include "wrapperlib/src/VST3/Vst2StateChunk.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <thread>
#include <utf8.h>

namespace Velbrin::WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Room for host parameter values between two blocks.
constexpr std::size_t kQueuedChangeCapacity = 4096;
// The one program a VST 2 host sees.
constexpr char kProgramName[] = "Default";

// Copies UTF-8 text into a host buffer of `size` bytes, zero included, without
// cutting a character in two.
void CopyText(char* destination, std::size_t size, std::string_view text)
{
    if (destination == nullptr || size == 0)
        return;
    std::size_t length = std::min(text.size(), size - 1);
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

std::string ToUtf8(const TChar* text, std::size_t maxUnits)
{
    std::u16string_view view(reinterpret_cast<const char16_t*>(text));
    if (view.size() > maxUnits)
        view = view.substr(0, maxUnits);
    std::string out;
    try {
        utf8::utf16to8(view.begin(), view.end(), std::back_inserter(out));
    } catch (const utf8::exception&) {
        out.clear();
    }
    return out;
}

// "3.1.1.1188" gives 3110: major x 1000 + minor x 100 + bug-fix x 10.
std::int32_t VendorVersionFromText(std::string_view text)
{
    int parts[3] = {0, 0, 0};
    std::size_t part = 0;
    for (char c : text) {
        if (c == '.') {
            if (++part == 3)
                break;
        } else if (c >= '0' && c <= '9') {
            parts[part] = std::min(parts[part] * 10 + (c - '0'), 99999);
        } else {
            break;
        }
    }
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10;
}

Vst2::PtrInt DispatcherEntry(Vst2::AEffect* effect, std::int32_t opcode, std::int32_t index, Vst2::PtrInt value,
                             void* ptr, float opt)
{
    Vst2Wrapper* wrapper = Vst2Wrapper::FromEffect(effect);
    return wrapper != nullptr ? wrapper->Dispatch(opcode, index, value, ptr, opt) : 0;
}

void ProcessReplacingEntry(Vst2::AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (Vst2Wrapper* wrapper = Vst2Wrapper::FromEffect(effect))
        wrapper->ProcessReplacing(inputs, outputs, sampleFrames);
}

void ProcessAccumulatingEntry(Vst2::AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (Vst2Wrapper* wrapper = Vst2Wrapper::FromEffect(effect))
        wrapper->ProcessAccumulating(inputs, outputs, sampleFrames);
}

void SetParameterEntry(Vst2::AEffect* effect, std::int32_t index, float value)
{
    if (Vst2Wrapper* wrapper = Vst2Wrapper::FromEffect(effect))
        wrapper->SetParameter(index, value);
}

float GetParameterEntry(Vst2::AEffect* effect, std::int32_t index)
{
    Vst2Wrapper* wrapper = Vst2Wrapper::FromEffect(effect);
    return wrapper != nullptr ? wrapper->GetParameter(index) : 0.0f;
}

} // namespace

Vst2Wrapper::Vst2Wrapper(Vst2::HostCallback hostCallback, std::int32_t vst2UniqueId)
    : mHostCallback(hostCallback)
    , mUniqueId(vst2UniqueId)
    , mQueued(kQueuedChangeCapacity)
{
}

Vst2Wrapper::~Vst2Wrapper()
{
    Shutdown();
}

Vst2Wrapper* Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, std::int32_t vst2UniqueId,
                                 Vst2::HostCallback hostCallback)
{
    if (factory == nullptr || hostCallback == nullptr)
        return nullptr;
    auto* wrapper = new Vst2Wrapper(hostCallback, vst2UniqueId);
    bool ready = false;
    try {
        ready = wrapper->Init(factory, classId);
    } catch (...) {
        ready = false;
    }
    if (!ready) {
        delete wrapper;
        return nullptr;
    }
    return wrapper;
}

Vst2Wrapper* Vst2Wrapper::FromEffect(Vst2::AEffect* effect)
{
    if (effect == nullptr || effect->magic != Vst2::kEffectMagic || effect->object == nullptr)
        return nullptr;
    auto* wrapper = static_cast<Vst2Wrapper*>(effect->object);
    return &wrapper->mEffect == effect ? wrapper : nullptr;
}

bool Vst2Wrapper::Init(IPluginFactory* factory, const TUID classId)
{
    void* object = nullptr;
    if (factory->createInstance(classId, IComponent::iid, &object) != kResultOk || object == nullptr)
        return false;
    mComponent = owned(static_cast<IComponent*>(object));
    mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
    // The plug-in is one object: its controller is found on the component.
    mController = FUnknownPtr<IEditController>(mComponent);
    if (!mProcessor || !mController)
        return false;
    mMidiMapping = FUnknownPtr<IMidiMapping>(mComponent);
    mNks = FUnknownPtr<nks::INKS1Plugin>(mComponent);
    mWrapped = FUnknownPtr<IVst2WrappedPlugin>(mComponent);
    if (mWrapped)
        mWrapped->SetVst2Host(this, mHostCallback);

    if (mComponent->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
        return false;
    mInitialized = true;
    mController->setComponentHandler(this);

    ReadNames(factory, classId);
    const Vst2::PtrInt hostRate = CallHost(Vst2::HostOpcode::kGetSampleRate);
    if (hostRate > 0)
        mSampleRate = static_cast<double>(hostRate);
    const Vst2::PtrInt hostBlock = CallHost(Vst2::HostOpcode::kGetBlockSize);
    if (hostBlock > 0 && hostBlock <= (1 << 20))
        mBlockSize = static_cast<std::int32_t>(hostBlock);

    for (BusDirection direction : {kInput, kOutput}) {
        const int32 buses = mComponent->getBusCount(kAudio, direction);
        for (int32 i = 0; i < buses; ++i)
            mComponent->activateBus(kAudio, direction, i, true);
    }
    if (mComponent->getBusCount(kEvent, kInput) > 0)
        mComponent->activateBus(kEvent, kInput, 0, true);
    UpdateIoCounts();
    UpdateParameterTable();

    mEffect.magic = Vst2::kEffectMagic;
    mEffect.dispatcher = &DispatcherEntry;
    mEffect.process = &ProcessAccumulatingEntry;
    mEffect.setParameter = &SetParameterEntry;
    mEffect.getParameter = &GetParameterEntry;
    mEffect.processReplacing = &ProcessReplacingEntry;
    mEffect.processDoubleReplacing = nullptr;
    mEffect.numPrograms = 1;
    mEffect.numParams = static_cast<std::int32_t>(mParamIds.size());
    mEffect.flags |= Vst2::EffectFlags::kCanReplacing | Vst2::EffectFlags::kProgramChunks;
    mEffect.ioRatio = 1.0f;
    mEffect.object = this;
    mEffect.uniqueID = mUniqueId;
    mEffect.version = mVendorVersion;
    return true;
}

void Vst2Wrapper::ReadNames(IPluginFactory* factory, const TUID classId)
{
    PFactoryInfo factoryInfo;
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
        mVendorName.assign(factoryInfo.vendor, strnlen(factoryInfo.vendor, sizeof factoryInfo.vendor));
    FUnknownPtr<IPluginFactory2> factory2(factory);
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        PClassInfo info;
        if (factory->getClassInfo(i, &info) != kResultOk || std::memcmp(info.cid, classId, sizeof(TUID)) != 0)
            continue;
        mEffectName.assign(info.name, strnlen(info.name, sizeof info.name));
        PClassInfo2 info2;
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            mVendorVersion = VendorVersionFromText(std::string_view(info2.version, strnlen(info2.version, sizeof info2.version)));
            const std::string_view categories(info2.subCategories, strnlen(info2.subCategories, sizeof info2.subCategories));
            if (categories.find("Instrument") != std::string_view::npos)
                mEffect.flags |= Vst2::EffectFlags::kIsSynth;
        }
        break;
    }
}

void Vst2Wrapper::UpdateIoCounts()
{
    const auto readBuses = [this](BusDirection direction, std::vector<std::int32_t>& channels) {
        channels.clear();
        const int32 buses = mComponent->getBusCount(kAudio, direction);
        for (int32 i = 0; i < buses; ++i) {
            BusInfo info{};
            channels.push_back(mComponent->getBusInfo(kAudio, direction, i, info) == kResultOk
                                   ? std::max<int32>(info.channelCount, 0)
                                   : 0);
        }
    };
    readBuses(kInput, mInputBusChannels);
    readBuses(kOutput, mOutputBusChannels);
    mInputBuffers.assign(mInputBusChannels.size(), AudioBusBuffers{});
    mOutputBuffers.assign(mOutputBusChannels.size(), AudioBusBuffers{});
    mMidiInputChannels = 0;
    if (mComponent->getBusCount(kEvent, kInput) > 0) {
        BusInfo info{};
        if (mComponent->getBusInfo(kEvent, kInput, 0, info) == kResultOk)
            mMidiInputChannels = std::clamp<int32>(info.channelCount, 0, 16);
    }
    std::int32_t inputs = 0, outputs = 0;
    for (std::int32_t channels : mInputBusChannels)
        inputs += channels;
    for (std::int32_t channels : mOutputBusChannels)
        outputs += channels;
    mEffect.numInputs = inputs;
    mEffect.numOutputs = outputs;
    mEffect.initialDelay = static_cast<std::int32_t>(mProcessor->getLatencySamples());
}

void Vst2Wrapper::UpdateParameterTable()
{
    mParamIds.clear();
    mParamIndexes.clear();
    const int32 count = mController->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultOk)
            info.id = kNoParamId;
        mParamIndexes.emplace(info.id, static_cast<std::int32_t>(mParamIds.size()));
        mParamIds.push_back(info.id);
    }
}

void Vst2Wrapper::Shutdown()
{
    mOpen = false;
    if (mInitialized) {
        SetActive(false);
        mController->setComponentHandler(nullptr);
    }
    if (mWrapped)
        mWrapped->SetVst2Host(nullptr, nullptr);
    if (mInitialized)
        mComponent->terminate();
    mInitialized = false;
    mNks = nullptr;
    mWrapped = nullptr;
    mMidiMapping = nullptr;
    mController = nullptr;
    mProcessor = nullptr;
    mComponent = nullptr;
    mEffect.object = nullptr;
}

Vst2::PtrInt Vst2Wrapper::CallHost(std::int32_t opcode, std::int32_t index, Vst2::PtrInt value, void* ptr, float opt)
{
    // Until the record is complete the host does not know the effect: pass none.
    Vst2::AEffect* effect = mEffect.magic == Vst2::kEffectMagic ? &mEffect : nullptr;
    return mHostCallback != nullptr ? mHostCallback(effect, opcode, index, value, ptr, opt) : 0;
}

std::int32_t Vst2Wrapper::ParamIndexOf(ParamID id) const
{
    const auto found = mParamIndexes.find(id);
    return found != mParamIndexes.end() ? found->second : -1;
}

bool Vst2Wrapper::ParamIdOf(std::int32_t index, ParamID& id) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mParamIds.size() || mParamIds[index] == kNoParamId)
        return false;
    id = mParamIds[static_cast<std::size_t>(index)];
    return true;
}

Vst2::PtrInt Vst2Wrapper::Dispatch(std::int32_t opcode, std::int32_t index, Vst2::PtrInt value, void* ptr, float opt)
{
    namespace Op = Vst2::EffectOpcode;
    switch (opcode) {
    case Op::kOpen: mOpen = true; return 0;
    case Op::kClose: delete this; return 1;
    case Op::kSetProgram: return 0;
    case Op::kGetProgram: return 0;
    case Op::kGetProgramName: CopyText(static_cast<char*>(ptr), Vst2::kMaxProgramNameLength, kProgramName); return 0;
    case Op::kGetProgramNameIndexed:
        if (index != 0 || ptr == nullptr)
            return 0;
        CopyText(static_cast<char*>(ptr), Vst2::kMaxProgramNameLength, kProgramName);
        return 1;
    case Op::kGetParamLabel:
    case Op::kGetParamDisplay:
    case Op::kGetParamName: return GetParamText(opcode, index, static_cast<char*>(ptr));
    case Op::kCanBeAutomated: {
        ParamID id = 0;
        ParameterInfo info{};
        if (!ParamIdOf(index, id) || mController->getParameterInfo(index, info) != kResultOk)
            return 0;
        return (info.flags & ParameterInfo::kCanAutomate) != 0 ? 1 : 0;
    }
    case Op::kString2Parameter: return StringToParameter(index, static_cast<const char*>(ptr));
    case Op::kSetSampleRate:
        if (std::isfinite(opt) && opt > 0.0f)
            mSampleRate = opt;
        return 0;
    case Op::kSetBlockSize:
        if (value > 0 && value <= (1 << 20))
            mBlockSize = static_cast<std::int32_t>(value);
        return 0;
    case Op::kMainsChanged: SetActive(value != 0); return 0;
    case Op::kStartProcess: SetProcessing(true); return 0;
    case Op::kStopProcess: SetProcessing(false); return 0;
    case Op::kGetChunk: return GetChunk(static_cast<void**>(ptr));
    case Op::kSetChunk: return SetChunk(ptr, value);
    case Op::kProcessEvents: return ProcessEvents(static_cast<const Vst2::Events*>(ptr));
    case Op::kGetPlugCategory: return Vst2::kPlugCategorySynth;
    case Op::kGetEffectName: CopyText(static_cast<char*>(ptr), Vst2::kMaxEffectNameLength, mEffectName); return ptr != nullptr;
    case Op::kGetVendorString: CopyText(static_cast<char*>(ptr), Vst2::kMaxVendorTextLength, mVendorName); return ptr != nullptr;
    case Op::kGetProductString: CopyText(static_cast<char*>(ptr), Vst2::kMaxVendorTextLength, mEffectName); return ptr != nullptr;
    case Op::kGetVendorVersion: return mVendorVersion;
    case Op::kVendorSpecific: return VendorSpecific(index, value, ptr);
    case Op::kCanDo: return CanDo(static_cast<const char*>(ptr));
    case Op::kGetTailSize: {
        const uint32 tail = mProcessor->getTailSamples();
        return tail == kNoTail ? 1 : static_cast<Vst2::PtrInt>(std::min<uint32>(tail, 0x7FFFFFFF));
    }
    case Op::kGetVstVersion: return Vst2::kInterfaceVersion;
    case Op::kSetProcessPrecision: return value == Vst2::kProcessPrecision32 ? 1 : 0;
    case Op::kGetNumMidiInputChannels: return mMidiInputChannels;
    case Op::kGetNumMidiOutputChannels: return 0;
    default: return 0;
    }
}

void Vst2Wrapper::SetActive(bool active)
{
    if (active == mActive)
        return;
    if (active) {
        ProcessSetup setup{kRealtime, kSample32, mBlockSize, mSampleRate};
        mProcessor->setupProcessing(setup);
        const std::size_t outputs = static_cast<std::size_t>(std::max(mEffect.numOutputs, 0));
        mScratch.assign(outputs, std::vector<float>(static_cast<std::size_t>(mBlockSize), 0.0f));
        mScratchPointers.assign(outputs, nullptr);
        mSliceInputs.assign(static_cast<std::size_t>(std::max(mEffect.numInputs, 0)), nullptr);
        mComponent->setActive(true);
        mActive = true;
        SetProcessing(true);
    } else {
        SetProcessing(false);
        mComponent->setActive(false);
        mActive = false;
    }
}

void Vst2Wrapper::SetProcessing(bool processing)
{
    if (processing == mProcessing || (processing && !mActive))
        return;
    mProcessor->setProcessing(processing);
    mProcessing = processing;
}

void Vst2Wrapper::ProcessReplacing(float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (sampleFrames <= 0)
        return;
    if (!mActive || outputs == nullptr) {
        for (std::int32_t c = 0; outputs != nullptr && c < mEffect.numOutputs; ++c) {
            if (outputs[c] != nullptr)
                std::fill_n(outputs[c], sampleFrames, 0.0f);
        }
        mEvents.Clear();
        return;
    }
    TakeQueuedParamChanges();

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = sampleFrames;
    std::size_t channel = 0;
    for (std::size_t i = 0; i < mInputBuffers.size(); ++i) {
        AudioBusBuffers& bus = mInputBuffers[i];
        bus.numChannels = inputs != nullptr ? mInputBusChannels[i] : 0;
        bus.silenceFlags = 0;
        bus.channelBuffers32 = inputs != nullptr ? inputs + channel : nullptr;
        channel += static_cast<std::size_t>(bus.numChannels);
    }
    channel = 0;
    for (std::size_t i = 0; i < mOutputBuffers.size(); ++i) {
        AudioBusBuffers& bus = mOutputBuffers[i];
        bus.numChannels = mOutputBusChannels[i];
        bus.silenceFlags = 0;
        bus.channelBuffers32 = outputs + channel;
        channel += static_cast<std::size_t>(bus.numChannels);
    }
    data.numInputs = static_cast<int32>(mInputBuffers.size());
    data.inputs = mInputBuffers.empty() ? nullptr : mInputBuffers.data();
    data.numOutputs = static_cast<int32>(mOutputBuffers.size());
    data.outputs = mOutputBuffers.empty() ? nullptr : mOutputBuffers.data();
    data.inputParameterChanges = &mParamChanges;
    data.inputEvents = &mEvents;
    ProcessContext context{};
    context.sampleRate = mSampleRate;
    data.processContext = &context;

    mProcessor->process(data);
    mEvents.Clear();
    mParamChanges.Clear();
}

void Vst2Wrapper::ProcessAccumulating(float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (!mActive || outputs == nullptr || mScratch.size() != static_cast<std::size_t>(mEffect.numOutputs) ||
        mBlockSize <= 0)
        return;
    std::int32_t done = 0;
    while (done < sampleFrames) {
        const std::int32_t slice = std::min(sampleFrames - done, mBlockSize);
        for (std::size_t c = 0; c < mScratch.size(); ++c)
            mScratchPointers[c] = mScratch[c].data();
        for (std::size_t c = 0; inputs != nullptr && c < mSliceInputs.size(); ++c)
            mSliceInputs[c] = inputs[c] != nullptr ? inputs[c] + done : nullptr;
        ProcessReplacing(inputs != nullptr ? mSliceInputs.data() : nullptr, mScratchPointers.data(), slice);
        for (std::size_t c = 0; c < mScratch.size(); ++c) {
            if (outputs[c] == nullptr)
                continue;
            for (std::int32_t s = 0; s < slice; ++s)
                outputs[c][done + s] += mScratch[c][static_cast<std::size_t>(s)];
        }
        done += slice;
    }
}

void Vst2Wrapper::SetParameter(std::int32_t index, float value)
{
    ParamID id = 0;
    if (!ParamIdOf(index, id) || !std::isfinite(value))
        return;
    const ParamValue normalized = std::clamp(static_cast<ParamValue>(value), 0.0, 1.0);
    mController->setParamNormalized(id, normalized);
    QueueParamChange(id, normalized);
}

float Vst2Wrapper::GetParameter(std::int32_t index)
{
    ParamID id = 0;
    if (!ParamIdOf(index, id))
        return 0.0f;
    return static_cast<float>(mController->getParamNormalized(id));
}

void Vst2Wrapper::QueueParamChange(ParamID id, ParamValue value)
{
    while (mQueueLock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    // A newer value of a queued parameter replaces the older one; when the room
    // is used up the value only reaches the controller.
    bool stored = false;
    for (std::size_t i = 0; i < mQueuedCount && !stored; ++i) {
        if (mQueued[i].id == id) {
            mQueued[i].value = value;
            stored = true;
        }
    }
    if (!stored && mQueuedCount < mQueued.size())
        mQueued[mQueuedCount++] = {id, value};
    mQueueLock.clear(std::memory_order_release);
}

void Vst2Wrapper::TakeQueuedParamChanges()
{
    if (mQueueLock.test_and_set(std::memory_order_acquire))
        return;
    for (std::size_t i = 0; i < mQueuedCount; ++i)
        mParamChanges.AddChange(mQueued[i].id, 0, mQueued[i].value);
    mQueuedCount = 0;
    mQueueLock.clear(std::memory_order_release);
}

Vst2::PtrInt Vst2Wrapper::GetChunk(void** data)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    if (mComponent->getState(stream) != kResultOk)
        return 0;
    std::string state(stream->getData(), static_cast<std::size_t>(stream->getSize()));
    try {
        mChunk = WriteVst2ChunkState(state, mUniqueId, mVendorVersion);
    } catch (const std::length_error&) {
        return 0;
    }
    *data = mChunk.data();
    return static_cast<Vst2::PtrInt>(mChunk.size());
}

Vst2::PtrInt Vst2Wrapper::SetChunk(const void* data, Vst2::PtrInt size)
{
    if (data == nullptr || size <= 0 || static_cast<std::size_t>(size) > StateStream::kMaxStateSize)
        return 0;
    std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    // Our own bank form is unwrapped here; anything else goes to the plug-in as it came.
    std::optional<std::string> payload = ReadVst2ChunkPayload(bytes);
    if (payload && payload->empty())
        return 0;
    const std::string state = payload ? std::move(*payload) : std::string(bytes);
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    int32 written = 0;
    stream->write(const_cast<char*>(state.data()), static_cast<int32>(state.size()), &written);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return mComponent->setState(stream) == kResultOk ? 1 : 0;
}

Vst2::PtrInt Vst2Wrapper::ProcessEvents(const Vst2::Events* events)
{
    if (events == nullptr)
        return 0;
    for (std::int32_t i = 0; i < events->numEvents; ++i) {
        const Vst2::Event* event = events->events[i];
        if (event != nullptr && event->type == Vst2::kMidiEventType)
            AddMidiEvent(*reinterpret_cast<const Vst2::MidiEvent*>(event));
    }
    return 1;
}

void Vst2Wrapper::AddMidiEvent(const Vst2::MidiEvent& midi)
{
    const auto byte = [&midi](int i) { return static_cast<unsigned char>(midi.midiData[i]); };
    const int status = byte(0) & 0xF0;
    const auto channel = static_cast<int16>(byte(0) & 0x0F);
    const int data1 = byte(1) & 0x7F;
    const int data2 = byte(2) & 0x7F;
    const int32 offset = std::max(midi.deltaFrames, 0);

    Event event{};
    event.busIndex = 0;
    event.sampleOffset = offset;
    event.flags = Event::kIsLive;
    switch (status) {
    case 0x90:
        if (data2 > 0) {
            event.type = Event::kNoteOnEvent;
            event.noteOn = {channel, static_cast<int16>(data1), static_cast<float>(midi.detune),
                            static_cast<float>(data2) / 127.0f, std::max(midi.noteLength, 0), -1};
            mEvents.addEvent(event);
            return;
        }
        [[fallthrough]];
    case 0x80:
        event.type = Event::kNoteOffEvent;
        event.noteOff = {channel, static_cast<int16>(data1),
                         static_cast<float>(status == 0x80 ? data2 : (midi.noteOffVelocity & 0x7F)) / 127.0f, -1,
                         0.0f};
        mEvents.addEvent(event);
        return;
    case 0xA0:
        event.type = Event::kPolyPressureEvent;
        event.polyPressure = {channel, static_cast<int16>(data1), static_cast<float>(data2) / 127.0f, -1};
        mEvents.addEvent(event);
        return;
    default: break;
    }

    // Controllers, channel pressure and pitch bend reach the plug-in as the
    // parameters it maps them to.
    CtrlNumber controller = 0;
    ParamValue value = 0.0;
    if (status == 0xB0) {
        controller = static_cast<CtrlNumber>(data1);
        value = data2 / 127.0;
    } else if (status == 0xD0) {
        controller = kAfterTouch;
        value = data1 / 127.0;
    } else if (status == 0xE0) {
        controller = kPitchBend;
        value = ((data2 << 7) | data1) / 16383.0;
    } else {
        return;
    }
    ParamID id = kNoParamId;
    if (mMidiMapping && mMidiMapping->getMidiControllerAssignment(0, channel, controller, id) == kResultOk &&
        id != kNoParamId)
        mParamChanges.AddChange(id, offset, value);
}

Vst2::PtrInt Vst2Wrapper::GetParamText(std::int32_t opcode, std::int32_t index, char* text)
{
    ParamID id = 0;
    if (text == nullptr)
        return 0;
    text[0] = '\0';
    if (!ParamIdOf(index, id))
        return 0;
    std::string out;
    if (opcode == Vst2::EffectOpcode::kGetParamDisplay) {
        String128 display{};
        if (mController->getParamStringByValue(id, mController->getParamNormalized(id), display) != kResultOk)
            return 0;
        display[127] = 0;
        out = ToUtf8(display, 127);
    } else {
        ParameterInfo info{};
        if (mController->getParameterInfo(index, info) != kResultOk)
            return 0;
        out = opcode == Vst2::EffectOpcode::kGetParamName ? ToUtf8(info.title, 127) : ToUtf8(info.units, 127);
    }
    CopyText(text, Vst2::kMaxParamTextLength, out);
    return 1;
}

Vst2::PtrInt Vst2Wrapper::StringToParameter(std::int32_t index, const char* text)
{
    ParamID id = 0;
    if (!ParamIdOf(index, id))
        return 0;
    if (text == nullptr)
        return 1; // asks whether the parameter takes text
    std::u16string wide;
    try {
        const std::string_view view(text, strnlen(text, 127));
        utf8::utf8to16(view.begin(), view.end(), std::back_inserter(wide));
    } catch (const utf8::exception&) {
        return 0;
    }
    ParamValue normalized = 0.0;
    if (mController->getParamValueByString(id, reinterpret_cast<TChar*>(wide.data()), normalized) != kResultOk)
        return 0;
    SetParameter(index, static_cast<float>(normalized));
    return 1;
}

Vst2::PtrInt Vst2Wrapper::CanDo(const char* capability) const
{
    if (capability == nullptr)
        return 0;
    const std::string_view text(capability, strnlen(capability, 256));
    if (text == "receiveVstEvents" || text == "receiveVstMidiEvent")
        return mMidiInputChannels > 0 ? 1 : -1;
    if (text == "sendVstEvents" || text == "sendVstMidiEvent")
        return -1;
    return 0;
}

Vst2::PtrInt Vst2Wrapper::VendorSpecific(std::int32_t index, Vst2::PtrInt value, void* ptr)
{
    return mNks ? mNks->VendorCall(index, value, ptr) : 0;
}

tresult PLUGIN_API Vst2Wrapper::getName(String128 name)
{
    std::u16string_view text(kHostName);
    std::fill_n(name, 128, TChar{0});
    std::copy(text.begin(), text.end(), name);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::createInstance(TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID id)
{
    const std::int32_t index = ParamIndexOf(id);
    if (index >= 0)
        CallHost(Vst2::HostOpcode::kBeginEdit, index);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized)
{
    QueueParamChange(id, valueNormalized);
    const std::int32_t index = ParamIndexOf(id);
    if (index >= 0)
        CallHost(Vst2::HostOpcode::kAutomate, index, 0, nullptr, static_cast<float>(valueNormalized));
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID id)
{
    const std::int32_t index = ParamIndexOf(id);
    if (index >= 0)
        CallHost(Vst2::HostOpcode::kEndEdit, index);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32 flags)
{
    if (!mInitialized)
        return kResultOk;
    if ((flags & (kIoChanged | kLatencyChanged)) != 0 && !mActive) {
        UpdateIoCounts();
        CallHost(Vst2::HostOpcode::kIOChanged);
    }
    if ((flags & (kParamValuesChanged | kParamTitlesChanged)) != 0)
        CallHost(Vst2::HostOpcode::kUpdateDisplay);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IHostApplication::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Velbrin::WrapperLib

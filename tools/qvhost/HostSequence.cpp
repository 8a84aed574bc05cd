#include "tools/qvhost/HostSequence.h"

#include "tools/qvhost/HostApplicationContext.h"
#include "tools/qvhost/HostComponentHandler.h"
#include "tools/qvhost/HostEventList.h"
#include "tools/qvhost/HostParameterChanges.h"
#include "tools/qvhost/PluginModule.h"
#include "wrapperlib/src/VST3/sdk/PluginCompatibilityInterface.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <utf8.h>

namespace Velbrin::QvHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::string Fixed(const char* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::string Utf8(const char16* text, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && text[length] != 0)
        ++length;
    std::string result;
    try {
        utf8::utf16to8(text, text + length, std::back_inserter(result));
    } catch (const utf8::exception&) {
        result = "<invalid UTF-16>";
    }
    return result;
}

std::string HexBytes(const char* bytes, std::size_t size)
{
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setfill('0');
    for (std::size_t i = 0; i < size; ++i)
        text << std::setw(2) << static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    return text.str();
}

bool IsAllZero(const TUID id)
{
    for (std::size_t i = 0; i < sizeof(TUID); ++i) {
        if (id[i] != 0)
            return false;
    }
    return true;
}

std::string BytesOf(const MemoryStream& stream)
{
    return std::string(stream.getData(), static_cast<std::size_t>(stream.getSize()));
}

// The parameters a host may set: automatable and not read-only.
bool IsEditable(const HostParamInfo& parameter)
{
    return (parameter.flags & ParameterInfo::kCanAutomate) != 0 && (parameter.flags & ParameterInfo::kIsReadOnly) == 0;
}

// A value a parameter can hold exactly: on its grid when it has steps.
double OnGrid(double value, std::int32_t stepCount)
{
    if (stepCount <= 0)
        return value;
    return std::round(value * stepCount) / stepCount;
}

class Session {
public:
    Session(const HostOptions& options, std::ostream& out, HostReport& report)
        : mOptions(options)
        , mOut(out)
        , mReport(report)
    {
    }

    void Run();

private:
    void Fail(const std::string& what)
    {
        mReport.failures.push_back(what);
        mOut << "FAIL: " << what << '\n';
    }

    bool Expect(bool condition, const std::string& what)
    {
        if (!condition)
            Fail(what);
        return condition;
    }

    void ListFactory(IPluginFactory* factory);
    void QueryCompatibility(IPluginFactory* factory, const TUID classId);
    void RunInstance(IPluginFactory* factory, const TUID classId);
    IPtr<IEditController> FindController(IPluginFactory* factory, IComponent* component, bool& separate);
    void ListBuses(IComponent* component);
    void ListParameters(IEditController* controller);
    void EditParameters(IEditController* controller);
    void Process(IComponent* component, IAudioProcessor* processor);
    void StateRoundTrip(IComponent* component, IEditController* controller, bool separate);
    std::map<ParamID, double> ReadValues(IEditController* controller) const;

    const HostOptions& mOptions;
    std::ostream& mOut;
    HostReport& mReport;
    HostApplicationContext mHostApplication;
    HostComponentHandler mComponentHandler;
};

void Session::Run()
{
    mReport.threadsBefore = CountProcessThreads();
    mOut << "Module: " << mOptions.modulePath << '\n';
    PluginModule module;
    std::string error;
    if (!module.Load(mOptions.modulePath, error)) {
        Fail("load: " + error);
        module.Unload();
        return;
    }
    mOut << "Loaded: " << module.GetSharedObjectPath() << " (ModuleEntry ok)\n";
    {
        IPtr<IPluginFactory> factory = owned(module.GetFactory(error));
        if (!factory) {
            Fail("factory: " + error);
        } else {
            ListFactory(factory);
            const HostClassInfo* audioModule = nullptr;
            for (const HostClassInfo& info : mReport.classes) {
                if (info.category == kVstAudioEffectClass && audioModule == nullptr)
                    audioModule = &info;
            }
            PClassInfo raw;
            for (int32 i = 0; i < factory->countClasses(); ++i) {
                if (factory->getClassInfo(i, &raw) != kResultOk)
                    continue;
                if (Fixed(raw.category, sizeof raw.category) == kPluginCompatibilityClass)
                    QueryCompatibility(factory, raw.cid);
            }
            if (Expect(audioModule != nullptr, "the factory lists no \"" kVstAudioEffectClass "\"")) {
                for (int32 i = 0; i < factory->countClasses(); ++i) {
                    if (factory->getClassInfo(i, &raw) == kResultOk &&
                        Fixed(raw.category, sizeof raw.category) == kVstAudioEffectClass) {
                        RunInstance(factory, raw.cid);
                        break;
                    }
                }
            }
        }
    }
    const bool exitResult = module.Unload();
    Expect(exitResult, "ModuleExit answered false");
    mReport.moduleStillMapped = module.IsStillMapped();
    mOut << "Unloaded: ModuleExit " << (exitResult ? "true" : "false") << ", dlclose done, module "
         << (mReport.moduleStillMapped ? "still mapped" : "unmapped") << '\n';
    mReport.threadsAfter = CountProcessThreads();
    mOut << "Threads: " << mReport.threadsBefore << " before loading, " << mReport.threadsAfter << " after unloading\n";
    Expect(mReport.threadsAfter <= mReport.threadsBefore, "threads left running after the module was unloaded");
}

void Session::ListFactory(IPluginFactory* factory)
{
    PFactoryInfo info;
    if (Expect(factory->getFactoryInfo(&info) == kResultOk, "getFactoryInfo failed")) {
        mReport.factoryVendor = Fixed(info.vendor, sizeof info.vendor);
        mReport.factoryUrl = Fixed(info.url, sizeof info.url);
        mReport.factoryEmail = Fixed(info.email, sizeof info.email);
        mReport.factoryFlags = info.flags;
        mOut << "Factory: vendor \"" << mReport.factoryVendor << "\" url \"" << mReport.factoryUrl << "\" email \""
             << mReport.factoryEmail << "\" flags " << info.flags << '\n';
    }
    IPtr<IPluginFactory2> factory2 = FUnknownPtr<IPluginFactory2>(factory);
    IPtr<IPluginFactory3> factory3 = FUnknownPtr<IPluginFactory3>(factory);
    const int32 count = factory->countClasses();
    mOut << "Classes: " << count << '\n';
    for (int32 i = 0; i < count; ++i) {
        HostClassInfo entry;
        PClassInfo2 info2;
        PClassInfo info1;
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            entry.classId = HexBytes(info2.cid, sizeof(TUID));
            entry.name = Fixed(info2.name, sizeof info2.name);
            entry.category = Fixed(info2.category, sizeof info2.category);
            entry.subCategories = Fixed(info2.subCategories, sizeof info2.subCategories);
            entry.vendor = Fixed(info2.vendor, sizeof info2.vendor);
            entry.version = Fixed(info2.version, sizeof info2.version);
            entry.sdkVersion = Fixed(info2.sdkVersion, sizeof info2.sdkVersion);
            entry.flags = info2.classFlags;
            entry.cardinality = info2.cardinality;
        } else if (factory->getClassInfo(i, &info1) == kResultOk) {
            entry.classId = HexBytes(info1.cid, sizeof(TUID));
            entry.name = Fixed(info1.name, sizeof info1.name);
            entry.category = Fixed(info1.category, sizeof info1.category);
            entry.cardinality = info1.cardinality;
        } else {
            Fail("getClassInfo(" + std::to_string(i) + ") failed");
            continue;
        }
        if (factory3) {
            PClassInfoW infoW;
            if (Expect(factory3->getClassInfoUnicode(i, &infoW) == kResultOk,
                       "getClassInfoUnicode(" + std::to_string(i) + ") failed"))
                Expect(Utf8(infoW.name, PClassInfo::kNameSize) == entry.name,
                       "the UTF-16 class name differs from the 8-bit one for class " + std::to_string(i));
        }
        mOut << "  [" << i << "] \"" << entry.name << "\" category \"" << entry.category << "\" sub-categories \""
             << entry.subCategories << "\" id " << entry.classId << " vendor \"" << entry.vendor << "\" version \""
             << entry.version << "\" sdk \"" << entry.sdkVersion << "\" flags " << entry.flags << " cardinality "
             << entry.cardinality << '\n';
        mReport.classes.push_back(std::move(entry));
    }
}

void Session::QueryCompatibility(IPluginFactory* factory, const TUID classId)
{
    void* object = nullptr;
    if (!Expect(factory->createInstance(classId, IPluginCompatibility::iid, &object) == kResultOk && object != nullptr,
                "the compatibility class could not be created"))
        return;
    IPtr<IPluginCompatibility> compatibility = owned(static_cast<IPluginCompatibility*>(object));
    MemoryStream stream;
    if (Expect(compatibility->getCompatibilityJSON(&stream) == kResultOk, "getCompatibilityJSON failed")) {
        mReport.compatibilityJson = BytesOf(stream);
        mOut << "Compatibility: " << mReport.compatibilityJson << '\n';
        Expect(!mReport.compatibilityJson.empty() && mReport.compatibilityJson.front() == '[',
               "the compatibility description is not a JSON array");
    }
}

IPtr<IEditController> Session::FindController(IPluginFactory* factory, IComponent* component, bool& separate)
{
    separate = false;
    TUID controllerId{};
    if (component->getControllerClassId(controllerId) == kResultOk && !IsAllZero(controllerId)) {
        void* object = nullptr;
        if (factory->createInstance(controllerId, IEditController::iid, &object) != kResultOk || object == nullptr) {
            Fail("the controller class could not be created");
            return nullptr;
        }
        IPtr<IEditController> controller = owned(static_cast<IEditController*>(object));
        if (!Expect(controller->initialize(&mHostApplication) == kResultOk,
                    "the controller's initialize failed"))
            return nullptr;
        separate = true;
        mOut << "Controller: separate class " << HexBytes(controllerId, sizeof(TUID)) << '\n';
        FUnknownPtr<IConnectionPoint> componentPoint(component);
        FUnknownPtr<IConnectionPoint> controllerPoint(controller);
        if (componentPoint && controllerPoint) {
            componentPoint->connect(controllerPoint);
            controllerPoint->connect(componentPoint);
        }
        MemoryStream state;
        if (component->getState(&state) == kResultOk) {
            state.seek(0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState(&state);
        }
        return controller;
    }
    FUnknownPtr<IEditController> controller(component);
    if (!controller) {
        Fail("the component has no controller: no controller class and no IEditController");
        return nullptr;
    }
    mOut << "Controller: the component itself (single object)\n";
    return IPtr<IEditController>(controller.getInterface());
}

void Session::RunInstance(IPluginFactory* factory, const TUID classId)
{
    void* object = nullptr;
    if (!Expect(factory->createInstance(classId, IComponent::iid, &object) == kResultOk && object != nullptr,
                "the audio module could not be created"))
        return;
    IPtr<IComponent> component = owned(static_cast<IComponent*>(object));
    mOut << "Component: created\n";
    if (!Expect(component->initialize(&mHostApplication) == kResultOk, "the component's initialize failed"))
        return;
    mOut << "Component: initialized\n";

    bool separate = false;
    IPtr<IEditController> controller = FindController(factory, component, separate);
    mReport.singleComponent = controller && !separate;
    if (controller)
        Expect(controller->setComponentHandler(&mComponentHandler) == kResultOk, "setComponentHandler failed");

    ListBuses(component);
    if (controller) {
        ListParameters(controller);
        EditParameters(controller);
    }
    FUnknownPtr<IAudioProcessor> processor(component);
    if (Expect(static_cast<bool>(processor), "the component has no IAudioProcessor"))
        Process(component, processor);
    if (controller)
        StateRoundTrip(component, controller, separate);

    const auto calls = mComponentHandler.TakeCalls();
    mReport.componentHandlerCalls = static_cast<int>(calls.size());
    mOut << "Component handler: " << calls.size() << " calls from the plug-in\n";
    for (const auto& call : calls)
        mOut << "  " << call.kind << " id " << call.id << " value " << call.value << " flags " << call.flags << '\n';

    if (controller) {
        controller->setComponentHandler(nullptr);
        if (separate) {
            FUnknownPtr<IConnectionPoint> componentPoint(component);
            FUnknownPtr<IConnectionPoint> controllerPoint(controller);
            if (componentPoint && controllerPoint) {
                componentPoint->disconnect(controllerPoint);
                controllerPoint->disconnect(componentPoint);
            }
            Expect(controller->terminate() == kResultOk, "the controller's terminate failed");
        }
    }
    controller = nullptr;
    Expect(component->terminate() == kResultOk, "the component's terminate failed");
    mOut << "Component: terminated\n";
}

void Session::ListBuses(IComponent* component)
{
    for (MediaType type : {MediaType{kAudio}, MediaType{kEvent}}) {
        for (BusDirection direction : {BusDirection{kInput}, BusDirection{kOutput}}) {
            const int32 count = component->getBusCount(type, direction);
            for (int32 i = 0; i < count; ++i) {
                BusInfo info{};
                if (!Expect(component->getBusInfo(type, direction, i, info) == kResultOk,
                            "getBusInfo failed for a listed bus"))
                    continue;
                HostBusInfo bus;
                bus.name = Utf8(info.name, 128);
                bus.audio = type == kAudio;
                bus.input = direction == kInput;
                bus.channels = info.channelCount;
                bus.main = info.busType == kMain;
                bus.defaultActive = (info.flags & BusInfo::kDefaultActive) != 0;
                mOut << "Bus: " << (bus.audio ? "audio " : "event ") << (bus.input ? "input " : "output ") << i
                     << " \"" << bus.name << "\" channels " << bus.channels << (bus.main ? " main" : " aux")
                     << (bus.defaultActive ? " default-active" : "") << '\n';
                mReport.buses.push_back(std::move(bus));
            }
        }
    }
}

void Session::ListParameters(IEditController* controller)
{
    const int32 count = controller->getParameterCount();
    mOut << "Parameters: " << count << '\n';
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (!Expect(controller->getParameterInfo(i, info) == kResultOk,
                    "getParameterInfo(" + std::to_string(i) + ") failed"))
            continue;
        HostParamInfo parameter;
        parameter.id = info.id;
        parameter.title = Utf8(info.title, 128);
        parameter.units = Utf8(info.units, 128);
        parameter.stepCount = info.stepCount;
        parameter.defaultValue = info.defaultNormalizedValue;
        parameter.flags = info.flags;
        parameter.value = controller->getParamNormalized(info.id);
        String128 text{};
        if (controller->getParamStringByValue(info.id, parameter.value, text) == kResultOk)
            parameter.valueText = Utf8(text, 128);
        Expect(parameter.value >= 0.0 && parameter.value <= 1.0,
               "parameter " + std::to_string(info.id) + " has a value outside 0..1");
        mOut << "  id " << parameter.id << " \"" << parameter.title << "\" units \"" << parameter.units << "\" steps "
             << parameter.stepCount << " default " << parameter.defaultValue << " value " << parameter.value << " (\""
             << parameter.valueText << "\") flags " << parameter.flags << '\n';
        mReport.parameters.push_back(std::move(parameter));
    }
}

void Session::EditParameters(IEditController* controller)
{
    int edited = 0;
    for (const HostParamInfo& parameter : mReport.parameters) {
        if (!IsEditable(parameter))
            continue;
        const double target = OnGrid(parameter.value < 0.5 ? 0.75 : 0.25, parameter.stepCount);
        if (!Expect(controller->setParamNormalized(parameter.id, target) == kResultOk,
                    "setParamNormalized failed for parameter " + std::to_string(parameter.id)))
            continue;
        const double now = controller->getParamNormalized(parameter.id);
        Expect(std::fabs(now - target) < 1e-6, "parameter " + std::to_string(parameter.id) + " reads " +
                                                   std::to_string(now) + " after being set to " + std::to_string(target));
        String128 text{};
        controller->getParamStringByValue(parameter.id, now, text);
        mOut << "Edit: id " << parameter.id << " -> " << now << " (\"" << Utf8(text, 128) << "\")\n";
        ++edited;
    }
    mReport.editedParameters = edited;
}

void Session::Process(IComponent* component, IAudioProcessor* processor)
{
    const int32 blockSize = std::max(mOptions.blockSize, 1);
    // The plug-in's own arrangements, handed back as the host's choice.
    std::vector<SpeakerArrangement> inputs(static_cast<std::size_t>(component->getBusCount(kAudio, kInput)));
    std::vector<SpeakerArrangement> outputs(static_cast<std::size_t>(component->getBusCount(kAudio, kOutput)));
    for (std::size_t i = 0; i < inputs.size(); ++i)
        processor->getBusArrangement(kInput, static_cast<int32>(i), inputs[i]);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        processor->getBusArrangement(kOutput, static_cast<int32>(i), outputs[i]);
    const tresult arranged = processor->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()),
                                                           outputs.data(), static_cast<int32>(outputs.size()));
    Expect(arranged == kResultOk, "setBusArrangements refused the plug-in's own arrangements");
    if (!Expect(processor->canProcessSampleSize(kSample32) == kResultTrue, "32-bit samples are refused"))
        return;
    ProcessSetup setup{kRealtime, kSample32, blockSize, mOptions.sampleRate};
    if (!Expect(processor->setupProcessing(setup) == kResultOk, "setupProcessing failed"))
        return;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        component->activateBus(kAudio, kOutput, static_cast<int32>(i), true);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        component->activateBus(kAudio, kInput, static_cast<int32>(i), true);
    const int32 eventInputs = component->getBusCount(kEvent, kInput);
    for (int32 i = 0; i < eventInputs; ++i)
        component->activateBus(kEvent, kInput, i, true);
    if (!Expect(component->setActive(true) == kResultOk, "setActive(true) failed"))
        return;
    const tresult processing = processor->setProcessing(true);
    Expect(processing == kResultOk || processing == kNotImplemented, "setProcessing(true) failed");

    // Buffers: every channel of every bus, filled with a mark the plug-in overwrites or keeps.
    auto makeBuffers = [&](const std::vector<SpeakerArrangement>& arrangements, std::vector<std::vector<float>>& storage,
                           std::vector<std::vector<float*>>& pointers, std::vector<AudioBusBuffers>& buses) {
        buses.resize(arrangements.size());
        pointers.resize(arrangements.size());
        for (std::size_t b = 0; b < arrangements.size(); ++b) {
            const int32 channels = SpeakerArr::getChannelCount(arrangements[b]);
            for (int32 c = 0; c < channels; ++c) {
                storage.emplace_back(static_cast<std::size_t>(blockSize), 0.0f);
                pointers[b].push_back(storage.back().data());
            }
            buses[b].numChannels = channels;
            buses[b].silenceFlags = 0;
            buses[b].channelBuffers32 = pointers[b].data();
        }
    };
    std::vector<std::vector<float>> inputStorage;
    std::vector<std::vector<float>> outputStorage;
    inputStorage.reserve(64);
    outputStorage.reserve(64);
    std::vector<std::vector<float*>> inputPointers;
    std::vector<std::vector<float*>> outputPointers;
    std::vector<AudioBusBuffers> inputBuses;
    std::vector<AudioBusBuffers> outputBuses;
    makeBuffers(inputs, inputStorage, inputPointers, inputBuses);
    makeBuffers(outputs, outputStorage, outputPointers, outputBuses);

    std::vector<HostParamInfo> editable;
    for (const HostParamInfo& parameter : mReport.parameters) {
        if (IsEditable(parameter) && editable.size() < 256)
            editable.push_back(parameter);
    }
    HostParameterChanges inputChanges(static_cast<int32>(editable.size()), 8);
    HostParameterChanges outputChanges(1024, 64);
    HostEventList inputEvents(256);
    HostEventList outputEvents(256);
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    context.sampleRate = mOptions.sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;

    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = static_cast<int32>(inputBuses.size());
    data.numOutputs = static_cast<int32>(outputBuses.size());
    data.inputs = inputBuses.empty() ? nullptr : inputBuses.data();
    data.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.inputEvents = &inputEvents;
    data.outputEvents = &outputEvents;
    data.processContext = &context;

    auto addNote = [&](bool on, int32 offset, int16 pitch) {
        Event event{};
        event.busIndex = 0;
        event.sampleOffset = offset;
        event.flags = Event::kIsLive;
        if (on) {
            event.type = Event::kNoteOnEvent;
            event.noteOn = {0, pitch, 0.0f, 0.8f, 0, -1};
        } else {
            event.type = Event::kNoteOffEvent;
            event.noteOff = {0, pitch, 0.0f, -1, 0.0f};
        }
        if (inputEvents.addEvent(event) == kResultOk)
            ++mReport.eventsSent;
    };
    auto addChanges = [&](int block) {
        for (std::size_t k = 0; k < editable.size(); ++k) {
            int32 index = 0;
            IParamValueQueue* queue = inputChanges.addParameterData(editable[k].id, index);
            if (queue == nullptr)
                break;
            const double first = std::fmod(0.1 * block + 0.03 * static_cast<double>(k), 1.0);
            queue->addPoint(0, OnGrid(first, editable[k].stepCount), index);
            queue->addPoint(blockSize / 2, OnGrid(1.0 - first, editable[k].stepCount), index);
        }
    };
    auto runBlock = [&](int32 samples, const std::string& label) {
        for (auto& channel : outputStorage)
            std::fill(channel.begin(), channel.end(), 0.25f);
        outputChanges.Clear();
        outputEvents.Clear();
        data.numSamples = samples;
        const tresult result = processor->process(data);
        if (!Expect(result == kResultOk, label + ": process answered " + std::to_string(result)))
            return false;
        for (std::size_t c = 0; c < outputStorage.size(); ++c) {
            for (int32 s = 0; s < samples; ++s) {
                if (!std::isfinite(outputStorage[c][static_cast<std::size_t>(s)])) {
                    Fail(label + ": output channel " + std::to_string(c) + " holds a non-finite sample");
                    return false;
                }
            }
        }
        context.projectTimeSamples += samples;
        context.continousTimeSamples += samples;
        return true;
    };

    int processed = 0;
    for (int block = 0; block < mOptions.blockCount; ++block) {
        inputChanges.Clear();
        inputEvents.Clear();
        // Changes in every other block; notes on, off, and on+off within one block.
        if (block % 2 == 0)
            addChanges(block);
        if (block % 4 == 1)
            addNote(true, std::min(10, blockSize - 1), static_cast<int16>(60 + block % 12));
        if (block % 4 == 3) {
            addNote(false, 0, static_cast<int16>(60 + (block - 2) % 12));
            addNote(true, blockSize / 4, 72);
            addNote(false, blockSize / 2, 72);
        }
        if (!runBlock(blockSize, "block " + std::to_string(block)))
            break;
        ++processed;
    }
    // Parameter-only blocks: no samples, then no outputs.
    inputChanges.Clear();
    inputEvents.Clear();
    addChanges(mOptions.blockCount);
    if (runBlock(0, "a block without samples"))
        ++processed;
    data.numOutputs = 0;
    data.outputs = nullptr;
    if (runBlock(0, "a block without outputs"))
        ++processed;
    data.numOutputs = static_cast<int32>(outputBuses.size());
    data.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    mReport.processedBlocks = processed;
    mOut << "Process: " << processed << " blocks of up to " << blockSize << " samples at " << mOptions.sampleRate
         << " Hz, " << mReport.eventsSent << " events, " << editable.size() << " automated parameters\n";

    const tresult stopped = processor->setProcessing(false);
    Expect(stopped == kResultOk || stopped == kNotImplemented, "setProcessing(false) failed");
    Expect(component->setActive(false) == kResultOk, "setActive(false) failed");
}

std::map<ParamID, double> Session::ReadValues(IEditController* controller) const
{
    std::map<ParamID, double> values;
    for (const HostParamInfo& parameter : mReport.parameters)
        values[parameter.id] = controller->getParamNormalized(parameter.id);
    return values;
}

void Session::StateRoundTrip(IComponent* component, IEditController* controller, bool separate)
{
    MemoryStream saved;
    if (!Expect(component->getState(&saved) == kResultOk, "getState failed"))
        return;
    MemoryStream controllerSaved;
    if (separate)
        Expect(controller->getState(&controllerSaved) == kResultOk, "the controller's getState failed");
    const std::string savedBytes = BytesOf(saved);
    mReport.stateSize = static_cast<std::int64_t>(savedBytes.size());
    const auto before = ReadValues(controller);

    for (const HostParamInfo& parameter : mReport.parameters) {
        if (IsEditable(parameter))
            controller->setParamNormalized(parameter.id,
                                           OnGrid(before.at(parameter.id) < 0.5 ? 0.9 : 0.1, parameter.stepCount));
    }

    // A state the plug-in cannot read must be refused without touching anything.
    const auto perturbed = ReadValues(controller);
    char garbage[] = "not a state of this plug-in \x01\x02\x03";
    MemoryStream junk(garbage, sizeof garbage);
    const tresult junkResult = component->setState(&junk);
    if (junkResult != kResultOk)
        Expect(ReadValues(controller) == perturbed, "a refused state changed parameter values");
    mOut << "State: a foreign state was " << (junkResult == kResultOk ? "accepted" : "refused") << '\n';

    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    if (!Expect(component->setState(&saved) == kResultOk, "setState of the saved state failed"))
        return;
    if (separate) {
        saved.seek(0, IBStream::kIBSeekSet, nullptr);
        Expect(controller->setComponentState(&saved) == kResultOk, "the controller's setComponentState failed");
        controllerSaved.seek(0, IBStream::kIBSeekSet, nullptr);
        Expect(controller->setState(&controllerSaved) == kResultOk, "the controller's setState failed");
    }
    const auto after = ReadValues(controller);
    // A parameter that the state does not keep stays as it was set: the state must not
    // depend on it (setting it back to the saved value leaves the saved state as it is).
    int notKept = 0;
    for (const auto& [id, value] : before) {
        if (std::fabs(after.at(id) - value) < 1e-9)
            continue;
        MemoryStream current;
        MemoryStream reset;
        component->getState(&current);
        controller->setParamNormalized(id, value);
        component->getState(&reset);
        if (BytesOf(current) == BytesOf(reset)) {
            ++notKept;
            continue;
        }
        Fail("parameter " + std::to_string(id) + " restored as " + std::to_string(after.at(id)) + " instead of " +
             std::to_string(value));
    }
    mReport.parametersOutsideState = notKept;

    MemoryStream again;
    if (Expect(component->getState(&again) == kResultOk, "getState after restoring failed")) {
        const std::string againBytes = BytesOf(again);
        mReport.stateRoundTripIdentical = againBytes == savedBytes;
        if (!mReport.stateRoundTripIdentical) {
            std::size_t at = 0;
            while (at < againBytes.size() && at < savedBytes.size() && againBytes[at] == savedBytes[at])
                ++at;
            const std::size_t from = at > 40 ? at - 40 : 0;
            mOut << "State: first difference at byte " << at << ":\n  saved:  \"" << savedBytes.substr(from, 120)
                 << "\"\n  again:  \"" << againBytes.substr(from, 120) << "\"\n";
        }
        Expect(mReport.stateRoundTripIdentical, "the state saved after restoring differs from the restored one");
    }
    mOut << "State: " << notKept << " parameters outside the state\n";
    mOut << "State: " << savedBytes.size() << " bytes saved and restored, "
         << (mReport.stateRoundTripIdentical ? "saved again identical" : "saved again DIFFERENT") << '\n';
}

} // namespace

int CountProcessThreads()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

HostReport RunHostSequence(const HostOptions& options, std::ostream& out)
{
    HostReport report;
    try {
        Session session(options, out, report);
        session.Run();
    } catch (const std::exception& error) {
        report.failures.push_back(std::string("exception: ") + error.what());
        out << "FAIL: exception: " << error.what() << '\n';
    } catch (...) {
        report.failures.push_back("unknown exception");
        out << "FAIL: unknown exception\n";
    }
    out << "Result: " << (report.Succeeded() ? "OK" : std::to_string(report.failures.size()) + " failure(s)") << '\n';
    return report;
}

} // namespace Velbrin::QvHost

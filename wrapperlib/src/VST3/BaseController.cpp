#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/StateStream.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utf8.h>
#include <vector>

namespace Velbrin::WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// First line of the shell's state; the lines after it are "<id> <normalised value>".
constexpr std::string_view kShellStateHeader = "qv-shell-state 1\n";

} // namespace

BaseController::BaseController()
{
    for (auto& value : mProcessedValues)
        value.store(-1.0);
}

BaseController::~BaseController() = default;

tresult PLUGIN_API BaseController::initialize(FUnknown* context)
{
    if (mInitialized)
        return kResultOk;
    try {
        if (SingleComponentEffect::initialize(context) != kResultOk)
            return kResultFalse;
        ReadHostApplicationName(context);
        if (!CreateParameters())
            return kResultFalse;
        if (!InitProcessing())
            return kResultFalse;
        OnInitialized();
        mInitialized = true;
        mTerminating = false;
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult PLUGIN_API BaseController::terminate()
{
    mTerminating = true;
    try {
        // Parameters, buses and the host context go with the base termination.
        tresult result = SingleComponentEffect::terminate();
        mInitialized = false;
        if (result != kResultOk)
            result = SingleComponentEffect::terminate();
        return result;
    } catch (...) {
        return kResultFalse;
    }
}

void BaseController::ReadHostApplicationName(FUnknown* context)
{
    mHostApplicationName.clear();
    if (context == nullptr)
        return;
    IHostApplication* host = nullptr;
    if (context->queryInterface(IHostApplication::iid, reinterpret_cast<void**>(&host)) != kResultOk || host == nullptr)
        return;
    String128 name{};
    if (host->getName(name) == kResultOk) {
        name[127] = 0;
        std::u16string_view text(reinterpret_cast<const char16_t*>(name));
        try {
            utf8::utf16to8(text.begin(), text.end(), std::back_inserter(mHostApplicationName));
        } catch (const utf8::exception&) {
            mHostApplicationName.clear();
        }
    }
    host->release();
}

bool BaseController::CreateParameters()
{
    parameters.addParameter(u"Volume", nullptr, 0, 0.8, ParameterInfo::kCanAutomate, kShellParamVolume);
    parameters.addParameter(u"Morph", nullptr, 0, 0.5, ParameterInfo::kCanAutomate, kShellParamMorph);
    return true;
}

bool BaseController::InitProcessing()
{
    AddAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
    AddEventInput(u"Midi In", 16);
    return true;
}

tresult PLUGIN_API BaseController::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns > 0 && (inputs == nullptr || std::popcount(static_cast<uint64>(inputs[0])) != 2))
        return kResultFalse;
    if (numOuts > 0 && (outputs == nullptr || std::popcount(static_cast<uint64>(outputs[0])) != 2))
        return kResultFalse;
    return kResultOk;
}

tresult PLUGIN_API BaseController::process(ProcessData& data)
{
    mProcessCalled.store(true);
    try {
        ApplyHostParameterChanges(data.inputParameterChanges);
        CountInputEvents(data.inputEvents);
        if (data.numSamples > 0 && data.numOutputs > 0)
            ProcessBlock(data);
        return kResultOk;
    } catch (...) {
        SilenceOutputs(data);
        return kResultFalse;
    }
}

void BaseController::ProcessBlock(ProcessData& data)
{
    // No engine runs yet: the instrument's sound comes from the hardware.
    SilenceOutputs(data);
}

void BaseController::ApplyHostParameterChanges(IParameterChanges* changes)
{
    if (changes == nullptr)
        return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr)
            continue;
        const int32 points = queue->getPointCount();
        if (points <= 0)
            continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(points - 1, offset, value) != kResultOk || !std::isfinite(value))
            continue;
        const ParamID id = queue->getParameterId();
        if (id < kShellParamCount)
            mProcessedValues[id].store(value);
    }
}

void BaseController::CountInputEvents(IEventList* events)
{
    if (events == nullptr)
        return;
    const int32 count = events->getEventCount();
    if (count > 0)
        mProcessedEvents.fetch_add(count);
}

bool BaseController::TakeProcessCalled()
{
    return mProcessCalled.exchange(false);
}

double BaseController::GetProcessedParamValue(ParamID id) const
{
    return id < kShellParamCount ? mProcessedValues[id].load() : -1.0;
}

tresult PLUGIN_API BaseController::getMidiControllerAssignment(int32, int16, CtrlNumber, ParamID& id)
{
    id = kNoParamId;
    return kResultFalse;
}

void PLUGIN_API BaseController::SetVst2Host(IVst2HostObject* hostObject, Vst2::HostCallback hostCallback)
{
    mNKSHostNotifier.SetVst2Host(hostObject, hostCallback);
}

int32 PLUGIN_API BaseController::VendorCall(int32 index, TPtrInt value, void* data)
{
    return mNKSHostNotifier.HandleVendorCall(index, value, data);
}

tresult PLUGIN_API BaseController::getState(IBStream* state)
{
    try {
        return StateStream::WriteAll(state, WriteStateBytes()) ? kResultOk : kResultFalse;
    } catch (...) {
        return kResultFalse;
    }
}

tresult PLUGIN_API BaseController::setState(IBStream* state)
{
    try {
        std::string bytes;
        if (!StateStream::ReadAll(state, bytes) || !ReadStateBytes(bytes))
            return kResultFalse;
        mStateReceived = true;
        OnStateReceived();
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

std::string BaseController::WriteStateBytes()
{
    std::string bytes(kShellStateHeader);
    const int32 count = parameters.getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        Parameter* parameter = parameters.getParameterByIndex(i);
        if (parameter == nullptr)
            continue;
        char line[64];
        char* const stop = line + sizeof line - 1;
        const auto idText = std::to_chars(line, stop, parameter->getInfo().id);
        if (idText.ec != std::errc())
            continue;
        char* end = idText.ptr;
        *end++ = ' ';
        const auto valueText = std::to_chars(end, stop, parameter->getNormalized());
        if (valueText.ec != std::errc())
            continue;
        end = valueText.ptr;
        *end++ = '\n';
        bytes.append(line, end);
    }
    return bytes;
}

bool BaseController::ReadStateBytes(const std::string& bytes)
{
    std::string_view text(bytes);
    if (!text.starts_with(kShellStateHeader))
        return false;
    text.remove_prefix(kShellStateHeader.size());
    std::vector<std::pair<ParamID, ParamValue>> values;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        if (lineEnd == std::string_view::npos)
            return false;
        const std::string_view line = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return false;
        ParamID id = 0;
        ParamValue value = 0.0;
        const auto idEnd = line.data() + space;
        const auto lineStop = line.data() + line.size();
        if (std::from_chars(line.data(), idEnd, id).ptr != idEnd ||
            std::from_chars(idEnd + 1, lineStop, value).ptr != lineStop)
            return false;
        if (!std::isfinite(value) || value < 0.0 || value > 1.0 || parameters.getParameter(id) == nullptr)
            return false;
        values.emplace_back(id, value);
    }
    for (const auto& [id, value] : values)
        setParamNormalized(id, value);
    return true;
}

} // namespace Velbrin::WrapperLib

// Applying a preset that holds a value for every parameter of the Quarvel's description
// to a real, initialised controller, the way a preset load does it (the controller's
// preset parameter wrapper with the load filter), against storing the same number of
// floats in a plain array and, looked up by name, in a map.
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/PresetManager.h"
#include "wrapperlib/src/Params/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/tests/ControllerHarness.h"

#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Velbrin::WrapperLib;
using namespace Velbrin::WrapperLib::Testing;
using Velbrin::JuceVelbrinLib::PresetData;

// Installed on first use, inside main: the processor library folder lives in a global
// of the library, which must exist first.
void InstallResources()
{
    static const ControllerResources resources(QV_PROCESSOR_LIBRARY);
}

// The two filters a load goes through: a preset load's (the parameters saved in presets)
// and a state restore's (those saved in the host's state). The benchmark's argument.
enum LoadKind : int { kPresetLoad = 0, kStateRestore = 1 };

void UseFilter(PresetParamWrapper& wrapper, std::int64_t kind)
{
    if (kind == kStateRestore)
        wrapper.UseStateFilter();
    else
        wrapper.UsePresetLoadFilter();
}

// Runs a benchmark once for each kind of load.
void ForEachLoadKind(benchmark::internal::Benchmark* run)
{
    run->ArgName("state")->Arg(kPresetLoad)->Arg(kStateRestore)->Unit(benchmark::kMicrosecond);
}

std::size_t FilterFlag(std::int64_t kind)
{
    return kind == kStateRestore ? ParamFlag::kSavedInState : ParamFlag::kSavedInPreset;
}

// A value of the parameter other than its default: the next item of a list, or the
// default moved by half the range.
float OtherValue(const ParamDescriptor& descriptor)
{
    const float value = descriptor.GetDefaultFloat();
    const std::size_t items = descriptor.GetNbItems();
    if (descriptor.mIsDiscrete && items > 1) {
        const auto last = static_cast<float>(items - 1);
        const float next = std::fmod(std::round(value * last) + 1.0f, last + 1.0f);
        return next / last;
    }
    return std::fmod(value + 0.5f, 1.0f);
}

// Two presets of the Quarvel with an entry for every parameter of its description: one
// with the defaults, one with every number changed (data parameters keep their defaults).
struct PresetPair {
    PresetData mDefaults;
    PresetData mChanged;
};

PresetPair MakePresets(const PresetData& current)
{
    PresetPair presets;
    presets.mDefaults.mId = current.mId;
    presets.mDefaults.mId.mName = "Benchmark";
    presets.mDefaults.mId.mPack = "Benchmark";
    presets.mDefaults.mId.mInstrumentId = kMainInstrumentKey;
    presets.mDefaults.mId.mVersion = Velbrin::JuceVelbrinLib::kProgramVersionText;
    presets.mChanged.mId = presets.mDefaults.mId;
    const InstrumentParamDesc& descriptors = QuarvelDescriptors();
    for (const auto* list : {&descriptors.mVstParamDescriptors, &descriptors.mInternalParamDescriptors}) {
        for (const ParamDescriptor& descriptor : *list) {
            const std::string key = MakeSlotParamName(0, descriptor.mName);
            if (descriptor.mDefaultValue.IsFloat()) {
                presets.mDefaults.mParameters[key] = descriptor.GetDefaultFloat();
                presets.mChanged.mParameters[key] = OtherValue(descriptor);
                continue;
            }
            const void* bytes = nullptr;
            std::uint32_t size = 0;
            descriptor.mDefaultValue.GetData(bytes, size);
            presets.mDefaults.mStringParameters[key].assign(static_cast<const char*>(bytes), size);
            presets.mChanged.mStringParameters[key] = presets.mDefaults.mStringParameters[key];
        }
    }
    return presets;
}

// The number parameters of the preset whose live value is the preset's after a load.
std::size_t CountLiveValuesOf(const PresetData& preset, TestController& controller, PresetParamWrapper& wrapper)
{
    std::size_t equal = 0;
    for (const std::uint32_t id : wrapper.GetParamIndices(0, kLiveBank)) {
        const auto stored = preset.mParameters.find(MakeSlotParamName(0, wrapper.GetParamName(id)));
        const BaseParameter* param = controller.FindLiveParam(id, kLiveBank);
        if (stored != preset.mParameters.end() && param != nullptr && param->GetValue().IsFloat() &&
            param->GetValue().GetFloat() == stored->second)
            ++equal;
    }
    return equal;
}

void BM_ApplyPresetThroughWrapper(benchmark::State& state)
{
    InstallResources();
    Velbrin::QvHost::HostApplicationContext host(u"Benchmark Host");
    Velbrin::QvHost::HostComponentHandler handler;
    Steinberg::IPtr<TestController> controller;
    if (StartController(controller, host, handler) != Steinberg::kResultOk) {
        state.SkipWithError("the controller did not initialise");
        return;
    }
    PresetManager* manager = controller->GetPresetManagerObject();
    auto* wrapper = manager ? static_cast<PresetParamWrapper*>(manager->GetPresetParamWrapper()) : nullptr;
    if (wrapper == nullptr) {
        StopController(controller);
        state.SkipWithError("the controller has no preset parameter wrapper");
        return;
    }
    const PresetPair presets = MakePresets(manager->GetCurrentPreset());
    UseFilter(*wrapper, state.range(0));
    const std::size_t applied = wrapper->GetParamIndices(0, kLiveBank).size();

    // Every round loads the other preset, so that each load changes every number.
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        PresetData preset = changed ? presets.mDefaults : presets.mChanged;
        changed = !changed;
        state.ResumeTiming();
        if (!wrapper->ApplyPresetData(preset, 0, kLiveBank)) {
            state.SkipWithError("the preset was not applied");
            break;
        }
    }
    const PresetData& last = changed ? presets.mChanged : presets.mDefaults;
    state.counters["parameters"] = static_cast<double>(applied);
    state.counters["numbers_loaded"] = static_cast<double>(CountLiveValuesOf(last, *controller, *wrapper));
    state.counters["host_visible"] = static_cast<double>(QuarvelDescriptors().mVstParamDescriptors.size());
    state.counters["internal"] = static_cast<double>(QuarvelDescriptors().mInternalParamDescriptors.size());
    wrapper->ClearParamFilter();
    StopController(controller);
}
BENCHMARK(BM_ApplyPresetThroughWrapper)->Apply(ForEachLoadKind);

// The names and numbers a load sets, in description order.
struct PlainValues {
    std::vector<std::string> mNames;
    std::vector<float> mDefaults;
    std::vector<float> mChanged;
};

PlainValues MakePlainValues(std::int64_t kind)
{
    PlainValues values;
    const InstrumentParamDesc& descriptors = QuarvelDescriptors();
    for (const auto* list : {&descriptors.mVstParamDescriptors, &descriptors.mInternalParamDescriptors}) {
        for (const ParamDescriptor& descriptor : *list) {
            if (!descriptor.mFlags.test(FilterFlag(kind)))
                continue;
            values.mNames.push_back(MakeSlotParamName(0, descriptor.mName));
            values.mDefaults.push_back(descriptor.GetDefaultFloat());
            values.mChanged.push_back(OtherValue(descriptor));
        }
    }
    return values;
}

// The descriptors come from the description, which a controller's start reads (once per
// process): one controller is started and stopped when no other has run yet.
PlainValues MakePlainValuesOfDescription(std::int64_t kind)
{
    if (!InstrumentParamDescArray::GetInstance()->Contains(kMainInstrumentKey)) {
        InstallResources();
        Velbrin::QvHost::HostApplicationContext host(u"Benchmark Host");
        Velbrin::QvHost::HostComponentHandler handler;
        Steinberg::IPtr<TestController> controller;
        StartController(controller, host, handler);
        StopController(controller);
    }
    return MakePlainValues(kind);
}

void BM_StoreFloatsInArray(benchmark::State& state)
{
    const PlainValues values = MakePlainValuesOfDescription(state.range(0));
    std::vector<float> target(values.mDefaults.size());
    bool changed = false;
    for (auto _ : state) {
        const std::vector<float>& source = changed ? values.mDefaults : values.mChanged;
        changed = !changed;
        for (std::size_t index = 0; index < source.size(); ++index)
            target[index] = source[index];
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["parameters"] = static_cast<double>(target.size());
}
BENCHMARK(BM_StoreFloatsInArray)->Apply(ForEachLoadKind);

void BM_StoreFloatsInMapByName(benchmark::State& state)
{
    const PlainValues values = MakePlainValuesOfDescription(state.range(0));
    std::map<std::string, float> target;
    for (std::size_t index = 0; index < values.mNames.size(); ++index)
        target[values.mNames[index]] = values.mDefaults[index];
    bool changed = false;
    for (auto _ : state) {
        const std::vector<float>& source = changed ? values.mDefaults : values.mChanged;
        changed = !changed;
        for (std::size_t index = 0; index < source.size(); ++index)
            target.find(values.mNames[index])->second = source[index];
        benchmark::ClobberMemory();
    }
    state.counters["parameters"] = static_cast<double>(target.size());
}
BENCHMARK(BM_StoreFloatsInMapByName)->Apply(ForEachLoadKind);

} // namespace

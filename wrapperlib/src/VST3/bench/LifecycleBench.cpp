// A host's whole round with the plug-in module: open the shared object, fetch the
// factory, create the audio module, initialise it (the parameter description read and
// the parameters made), terminate, release, unload. Against the same round on an empty
// module of the same size class, which shows what any module of that size costs.
#include "tools/qvhost/HostApplicationContext.h"
#include "tools/qvhost/HostSequence.h"
#include "tools/qvhost/PluginModule.h"
#include "tools/qvhost/TestResourceRoot.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace Steinberg;
using Velbrin::QvHost::HostApplicationContext;
using Velbrin::QvHost::PluginModule;
using Velbrin::QvHost::TestResourceRoot;

// The description installed for the plug-in module in a private folder tree, set up
// through the environment before any module is opened; removed when the run ends.
const TestResourceRoot gResources(QV_SOURCE_DIR "/resources/quarveleditor_vst3/resources", {"quarveleditor_vst3"});

// The steps of a round, timed one by one.
enum Phase { kLoad, kCreate, kInitialize, kTerminate, kUnload, kPhaseCount };
constexpr std::array<const char*, kPhaseCount> kPhaseNames{"load_ms", "create_ms", "initialize_ms", "terminate_ms",
                                                           "unload_ms"};

using Clock = std::chrono::steady_clock;

class PhaseTimer {
public:
    // Adds the time since the last mark to the phase.
    void Mark(Phase phase)
    {
        const Clock::time_point now = Clock::now();
        mMilliseconds[phase] += std::chrono::duration<double, std::milli>(now - mLast).count();
        mLast = now;
    }
    double Total() const
    {
        double total = 0.0;
        for (const double each : mMilliseconds)
            total += each;
        return total;
    }
    std::array<double, kPhaseCount> mMilliseconds{};

private:
    Clock::time_point mLast = Clock::now();
};

struct CycleResult {
    std::string mError;
    bool mStillMapped = false;
};

// Creates the factory's first class, which must be an audio module, initialises and
// terminates it, and releases it. An error text, empty when all went well.
std::string CreateInitialiseTerminate(IPluginFactory& factory, FUnknown* host, PhaseTimer& timer)
{
    PClassInfo info;
    if (factory.countClasses() < 1 || factory.getClassInfo(0, &info) != kResultOk ||
        std::strcmp(info.category, kVstAudioEffectClass) != 0)
        return "the factory's first class is not an audio module";
    void* object = nullptr;
    if (factory.createInstance(info.cid, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
        return "the audio module could not be created";
    auto* component = static_cast<Vst::IComponent*>(object);
    timer.Mark(kCreate);
    std::string error;
    if (component->initialize(host) != kResultOk) {
        error = "the audio module's initialize failed";
    } else {
        timer.Mark(kInitialize);
        if (component->terminate() != kResultOk)
            error = "the audio module's terminate failed";
    }
    component->release();
    timer.Mark(kTerminate);
    return error;
}

// One whole round on a module, as a host does it.
CycleResult RunCycle(const std::string& path, HostApplicationContext& host, PhaseTimer& timer)
{
    CycleResult result;
    PluginModule module;
    if (!module.Load(path, result.mError))
        return result;
    timer.Mark(kLoad);
    IPluginFactory* factory = module.GetFactory(result.mError);
    if (factory == nullptr)
        return result;
    result.mError = CreateInitialiseTerminate(*factory, &host, timer);
    factory->release();
    if (!module.Unload() && result.mError.empty())
        result.mError = "ModuleExit answered false";
    timer.Mark(kUnload);
    result.mStillMapped = module.IsStillMapped();
    return result;
}

// The first round of the process on the plug-in module, timed before any benchmark runs
// a round: nothing of the module or of the system libraries it needs is loaded yet.
double gFirstCycleMilliseconds = -1.0;
std::string gFirstCycleError;

void TimeFirstCycle()
{
    if (gFirstCycleMilliseconds >= 0.0 || !gFirstCycleError.empty())
        return;
    HostApplicationContext host(u"Benchmark Host");
    PhaseTimer timer;
    const CycleResult result = RunCycle(QV_VST3_MODULE, host, timer);
    gFirstCycleError = result.mError;
    gFirstCycleMilliseconds = timer.Total();
}

void BM_ModuleLifecycle(benchmark::State& state, const char* path)
{
    TimeFirstCycle();
    HostApplicationContext host(u"Benchmark Host");
    const int threadsBefore = Velbrin::QvHost::CountProcessThreads();
    std::int64_t stillMapped = 0;
    PhaseTimer timer;
    for (auto _ : state) {
        const CycleResult result = RunCycle(path, host, timer);
        if (!result.mError.empty()) {
            state.SkipWithError(result.mError.c_str());
            break;
        }
        stillMapped += result.mStillMapped ? 1 : 0;
    }
    for (std::size_t phase = 0; phase < kPhaseCount; ++phase)
        state.counters[kPhaseNames[phase]] =
            benchmark::Counter(timer.mMilliseconds[phase], benchmark::Counter::kAvgIterations);
    // Rounds after which the shared object stayed mapped: its state carried over.
    state.counters["still_mapped"] =
        benchmark::Counter(static_cast<double>(stillMapped), benchmark::Counter::kAvgIterations);
    // Threads the rounds left running.
    state.counters["threads_left"] = Velbrin::QvHost::CountProcessThreads() - threadsBefore;
    if (std::strcmp(path, QV_VST3_MODULE) == 0) {
        if (!gFirstCycleError.empty())
            state.SkipWithError(("first round: " + gFirstCycleError).c_str());
        state.counters["first_round_ms"] = gFirstCycleMilliseconds;
    }
}
// The CPU column counts every thread: the description is read by worker threads.
BENCHMARK_CAPTURE(BM_ModuleLifecycle, quarvel, QV_VST3_MODULE)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleLifecycle, empty, QV_EMPTY_VST3_MODULE)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// Batch conversion (MapBuffer) against one Map call per value, for every
// mapping, over a buffer of 64k knob positions.
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Velbrin::MappingTools;

namespace {

constexpr unsigned kBufferSize = 64 * 1024;

std::vector<float> Positions()
{
    std::vector<float> positions(kBufferSize);
    for (unsigned i = 0; i < kBufferSize; ++i)
        positions[i] = static_cast<float>((i * 7919u) % kBufferSize) / static_cast<float>(kBufferSize - 1);
    return positions;
}

// Each run converts a fresh copy of the same positions, so that repeated
// conversion never drifts into denormals or infinities.
void MapBufferBench(benchmark::State& state, const IPotardMapping* mapping)
{
    const std::vector<float> positions = Positions();
    std::vector<float> values(kBufferSize);
    for (auto _ : state) {
        std::copy(positions.begin(), positions.end(), values.begin());
        mapping->MapBuffer(values.data(), kBufferSize);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

void MapScalarBench(benchmark::State& state, const IPotardMapping* mapping)
{
    const std::vector<float> positions = Positions();
    std::vector<float> values(kBufferSize);
    for (auto _ : state) {
        std::copy(positions.begin(), positions.end(), values.begin());
        for (float& v : values)
            v = mapping->Map(v);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

struct Registered {
    std::vector<std::unique_ptr<PotardMappingVariant>> variants;
    TablePotardMapping table{{0.0f, 1.0f, 4.0f, 9.0f, 16.0f, 25.0f, 36.0f, 49.0f}};

    Registered()
    {
        const char* texts[] = {"linear",
                               "reverse",
                               "X(2.5)",
                               "InvX(2.5)",
                               "Exp(3)",
                               "BipolarExp(3)",
                               "BipolarX(2)",
                               "BipolarVariableCenterInvPow(3,0.25)",
                               "PotA",
                               "EnveloppeTime",
                               "MixerTime",
                               "VuMeter",
                               "Harmonic(4)",
                               "PiecewiseLinear(0.5)",
                               "Inverse(1,10)",
                               "StToFreq(20,121)"};
        for (const char* text : texts) {
            variants.push_back(std::make_unique<PotardMappingVariant>(ParsePotardMapping(text)));
            Register(text, &variants.back()->Get());
        }
        Register("Table(8)", &table);
    }

    static void Register(const std::string& name, const IPotardMapping* mapping)
    {
        benchmark::RegisterBenchmark(("MapBuffer/" + name).c_str(), MapBufferBench, mapping);
        benchmark::RegisterBenchmark(("MapScalar/" + name).c_str(), MapScalarBench, mapping);
    }
};

const Registered registered;

} // namespace

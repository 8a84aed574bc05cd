// Per-block cost of the editor processor against the memory floor: a plain copy
// of the same 640 floats.

#include "processor/QuarvelParameterLayout.h"
#include "processor/VelbrinProcessorInterface.h"
#include "processor/tests/LoadedProcessorLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

namespace
{

using namespace Velbrin::Processor;
using namespace Velbrin::Processor::QuarvelLayout;
using Velbrin::Processor::Testing::LoadedProcessorLibrary;

constexpr std::int64_t kBlockBytes = kParameterCount * sizeof(float);

// The library, a factory and one open processor whose layers all differ, so
// that every morph step changes every morphed value.
class LoadedProcessor
{
public:
    LoadedProcessor() : mLibrary(QV_PROCESSOR_LIBRARY)
    {
        if (!mLibrary.IsLoaded())
            return;
        mFactory = mLibrary.MakeFactory();
        mProcessor.reset(mFactory->CreateProcessor());
        mV7 = dynamic_cast<IProcessor_V7*>(mProcessor.get());
        mV7->Initialize(nullptr, nullptr, 0);
        mV7->SetParameterValue(kInstanceStateIndex, 1.0f);
        for (std::uint32_t entry = 0; entry < kMorphableCount; ++entry)
        {
            mV7->SetParameterValue(kFirstA + entry, 0.25f + static_cast<float>(entry % 13) * 0.01f);
            mV7->SetParameterValue(kFirstB + entry, 0.75f - static_cast<float>(entry % 11) * 0.01f);
        }
        TakeQueue();
    }
    ~LoadedProcessor()
    {
        mProcessor.reset();
        mFactory.reset();
    }

    IProcessor_V7* Get() const { return mV7; }
    bool IsReady() const { return mV7 != nullptr; }
    const std::string& GetError() const { return mLibrary.GetError(); }

    std::uint32_t TakeQueue()
    {
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 0;
        mV7->GetOutputParameterPackets(&packets, &count);
        benchmark::DoNotOptimize(packets);
        return count;
    }

    // The read-back of every value into the block's array.
    void ReadAll(std::array<float, kParameterCount>& target) const
    {
        for (std::uint32_t index = 0; index < kParameterCount; ++index)
            mV7->GetParameterValue(index, &target[index]);
        benchmark::ClobberMemory();
    }

private:
    LoadedProcessorLibrary mLibrary;
    std::unique_ptr<IProcessorFactory> mFactory;
    std::unique_ptr<IProcessor> mProcessor;
    IProcessor_V7* mV7 = nullptr;
};

// The floor: copying the 640 values of a block.
void BM_PlainCopy640(benchmark::State& state)
{
    std::array<float, kParameterCount> source{};
    std::array<float, kParameterCount> target{};
    for (std::uint32_t i = 0; i < kParameterCount; ++i)
        source[i] = static_cast<float>(i) * 0.001f;
    benchmark::DoNotOptimize(source.data());
    benchmark::DoNotOptimize(target.data());
    for (auto _ : state)
    {
        benchmark::ClobberMemory();
        std::copy(source.begin(), source.end(), target.begin());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}
BENCHMARK(BM_PlainCopy640);

// Reading all 640 values back through the interface, as the read-back does.
void BM_ReadBack640(benchmark::State& state)
{
    LoadedProcessor processor;
    if (!processor.IsReady())
        return state.SkipWithError(processor.GetError().c_str());
    std::array<float, kParameterCount> target{};
    for (auto _ : state)
    {
        processor.ReadAll(target);
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}
BENCHMARK(BM_ReadBack640);

// A morph move per block: 152 recomputes, every result changes and is queued,
// the queue is taken and all 640 values are read back.
void BM_MorphAll640(benchmark::State& state)
{
    LoadedProcessor processor;
    if (!processor.IsReady())
        return state.SkipWithError(processor.GetError().c_str());
    std::array<float, kParameterCount> target{};
    float morph = 0.0f;
    std::uint64_t packets = 0;
    for (auto _ : state)
    {
        morph = morph >= 0.99f ? 0.0f : morph + 0.01f;
        processor.Get()->SetParameterValue(kMorphIndex, morph);
        packets += processor.TakeQueue();
        processor.ReadAll(target);
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
    state.counters["packets/block"] = benchmark::Counter(static_cast<double>(packets) / state.iterations());
}
BENCHMARK(BM_MorphAll640);

// The worst host block: all 640 parameters set with new values (layer sets
// recompute, plain sets write back), a morph move, the queue taken and every
// value read back.
void BM_SetAndMorphAll640(benchmark::State& state)
{
    LoadedProcessor processor;
    if (!processor.IsReady())
        return state.SkipWithError(processor.GetError().c_str());
    std::array<float, kParameterCount> target{};
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase = phase >= 0.2f ? 0.0f : phase + 0.01f;
        IProcessor_V7* p = processor.Get();
        p->BeginParameterChanges();
        for (std::uint32_t index = 0; index < kFirstControl; ++index)
            p->SetParameterValue(index, 0.3f + phase + static_cast<float>(index % 7) * 0.05f);
        p->SetParameterValue(kMorphIndex, phase * 4.0f);
        p->EndParameterChanges();
        p->ProcessV6(nullptr);
        processor.TakeQueue();
        processor.ReadAll(target);
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}
BENCHMARK(BM_SetAndMorphAll640);

} // namespace

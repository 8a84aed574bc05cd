// Throughput of the lock-free rings that carry packets between the controller,
// the slots and the outputs, against the floor of a plain array copy of the
// same packets; and the output block pool against the heap.

#include "wrapperlib/src/VelbrinProcessor/MessageBlockPool.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataStorage.h"
#include "wrapperlib/src/VelbrinProcessor/SpscQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using Velbrin::WrapperLib::MessageBlockPool;
using Velbrin::WrapperLib::ParameterPacket;
using Velbrin::WrapperLib::SpscQueue;

// Packets moved per iteration: a full block's parameter list.
constexpr std::size_t kBatch = 4096;
using ParameterRing = SpscQueue<ParameterPacket, 16384>;

std::vector<ParameterPacket> MakePackets()
{
    std::vector<ParameterPacket> packets(kBatch);
    for (std::size_t i = 0; i < kBatch; ++i)
        packets[i] = ParameterPacket{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i % 64), 0.5f};
    return packets;
}

// The floor: copying the packets from one array into another.
void PlainArrayCopy(benchmark::State& state)
{
    const auto source = MakePackets();
    std::vector<ParameterPacket> destination(kBatch);
    for (auto _ : state)
    {
        std::copy(source.begin(), source.end(), destination.begin());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBatch * sizeof(ParameterPacket)));
}
BENCHMARK(PlainArrayCopy);

// Through the ring on one thread: every packet pushed, then popped.
void RingPushPopOneThread(benchmark::State& state)
{
    const auto source = MakePackets();
    auto ring = std::make_unique<ParameterRing>();
    std::vector<ParameterPacket> destination(kBatch);
    for (auto _ : state)
    {
        for (const ParameterPacket& packet : source)
            ring->Push(packet);
        std::size_t count = 0;
        while (ring->Pop(destination[count]))
            ++count;
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBatch * sizeof(ParameterPacket)));
}
BENCHMARK(RingPushPopOneThread);

// Through the ring between two threads: a producer keeps it fed, the
// benchmark's thread pops a batch per iteration.
void RingAcrossThreads(benchmark::State& state)
{
    auto ring = std::make_unique<ParameterRing>();
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        ParameterPacket packet{0, 0, 0.5f};
        while (!stop.load(std::memory_order_relaxed))
        {
            if (ring->Push(packet))
                ++packet.mIndex;
        }
    });
    std::vector<ParameterPacket> destination(kBatch);
    for (auto _ : state)
    {
        std::size_t count = 0;
        while (count < kBatch)
            if (ring->Pop(destination[count]))
                ++count;
        benchmark::DoNotOptimize(destination.data());
    }
    stop.store(true);
    producer.join();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBatch * sizeof(ParameterPacket)));
}
BENCHMARK(RingAcrossThreads)->UseRealTime();

// Output data blocks: taken from the pool and given back in order, against
// the heap the pool saves the audio thread from.
void PoolTakeAndRelease(benchmark::State& state)
{
    auto pool = std::make_unique<MessageBlockPool>();
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        std::uint8_t* block = pool->Take(size);
        benchmark::DoNotOptimize(block);
        pool->Release(block, size);
    }
}
BENCHMARK(PoolTakeAndRelease)->Arg(64)->Arg(8192);

void HeapMallocAndFree(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(HeapMallocAndFree)->Arg(64)->Arg(8192);

} // namespace

#pragma once

#include "processor/QuarvelParameterLayout.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Velbrin::Processor
{

// A value of the process-wide tables. The processors of several plug-in
// instances in one host read these on their own threads, so each is a
// lock-free atomic used with relaxed order: a plain load or store on the CPU.
template <typename T>
class SharedValue
{
public:
    T Get() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void Set(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }

private:
    static_assert(std::atomic<T>::is_always_lock_free, "the processing path takes no lock");
    std::atomic<T> mValue{};
};

// One morphable sound parameter: its two layers, the morphed result under its
// "_M" and its plain name, and the block counts of the last layer sets.
struct LayerEntry
{
    SharedValue<float> mA;
    SharedValue<float> mB;
    SharedValue<float> mMorphed;
    SharedValue<float> mPlain;
    SharedValue<std::uint64_t> mLastASet;
    SharedValue<std::uint64_t> mLastBSet;
};

// One performance control mirrored under two names.
struct PerformanceEntry
{
    SharedValue<float> mFirst;
    SharedValue<float> mSecond;
    SharedValue<std::uint64_t> mLastFirstSet;
};

// The layer and performance tables that every processor of the library shares.
// They are zero when the library is loaded and go with it when it is unloaded.
class QuarvelParameterTables
{
public:
    static LayerEntry& Layer(std::uint32_t entry) noexcept { return sLayers[entry]; }
    static PerformanceEntry& Performance(std::uint32_t entry) noexcept { return sPerformance[entry]; }

private:
    static std::array<LayerEntry, QuarvelLayout::kMorphableCount> sLayers;
    static std::array<PerformanceEntry, QuarvelLayout::kPerformanceCount> sPerformance;
};

} // namespace Velbrin::Processor

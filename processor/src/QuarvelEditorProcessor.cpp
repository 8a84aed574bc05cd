#include "processor/src/QuarvelEditorProcessor.h"

#include "processor/QuarvelParameterLayout.h"
#include "processor/src/QuarvelParameterTables.h"

#include <algorithm>
#include <limits>

namespace Velbrin::Processor
{

using namespace QuarvelLayout;

namespace
{

// The layer form used by the morph: 0.25 .. 0.75 spans the result's full range.
constexpr float Spread(float layer) noexcept
{
    return 2.0f * layer - 0.5f;
}

} // namespace

QuarvelEditorProcessor::QuarvelEditorProcessor()
    : mMorph{std::string(kControlNames[0]), 0.0f},
      mPresetLoading{std::string(kControlNames[1]), 0.0f},
      mInstanceState{std::string(kControlNames[2]), 0.0f},
      mPanic{std::string(kControlNames[3]), 0.0f}
{
    static_assert(kProcessorInterfaceVersion == 7);
}

QuarvelEditorProcessor::~QuarvelEditorProcessor() = default;

bool QuarvelEditorProcessor::Process(VelbrinProcessData*) noexcept
{
    return false;
}

bool QuarvelEditorProcessor::SetUpProcessing(const float* setup) noexcept
{
    if (setup == nullptr)
        return false;
    const float blocksPerSecond = *setup / static_cast<float>(mBlockSize);
    const double holdOff = static_cast<double>(blocksPerSecond) * 0.05;
    // A rate that is not a positive number leaves no hold-off rather than an
    // undefined conversion.
    if (!(holdOff >= 1.0))
        mHoldOff = 0;
    else if (holdOff >= static_cast<double>(std::numeric_limits<std::uint64_t>::max()))
        mHoldOff = std::numeric_limits<std::uint64_t>::max();
    else
        mHoldOff = static_cast<std::uint64_t>(holdOff);
    return true;
}

bool QuarvelEditorProcessor::GetParameterValue(std::uint32_t index, float* value) noexcept
{
    if (index >= kParameterCount || value == nullptr)
        return false;
    if (index < kFirstB)
        *value = QuarvelParameterTables::Layer(index - kFirstA).mA.Get();
    else if (index < kFirstMorphed)
        *value = QuarvelParameterTables::Layer(index - kFirstB).mB.Get();
    else if (index < kFirstPlain)
        *value = QuarvelParameterTables::Layer(index - kFirstMorphed).mMorphed.Get();
    else if (index < kFirstPerformance)
        *value = QuarvelParameterTables::Layer(index - kFirstPlain).mPlain.Get();
    else if (index < kFirstPerformanceSecond)
        *value = QuarvelParameterTables::Performance(index - kFirstPerformance).mFirst.Get();
    else if (index < kFirstControl)
        *value = QuarvelParameterTables::Performance(index - kFirstPerformanceSecond).mSecond.Get();
    else if (index == kMorphIndex)
        *value = mMorph.mValue;
    else if (index == kPresetLoadingIndex)
        *value = mPresetLoading.mValue;
    else if (index == kInstanceStateIndex)
        *value = mInstanceState.mValue;
    else
        *value = mPanic.mValue;
    return true;
}

bool QuarvelEditorProcessor::SetParameterValue(std::uint32_t index, float value) noexcept
{
    // Only the instance in charge of the instrument changes the shared tables:
    // "Instance State" 1.0 opens the gate, any other value closes it.
    if (index == kInstanceStateIndex)
        mGateOpen = (value == 1.0f);
    if (!mGateOpen)
        return true;

    if (index < kFirstB)
    {
        LayerEntry& layer = QuarvelParameterTables::Layer(index - kFirstA);
        SetLayer(index - kFirstA, layer.mA, layer.mLastASet, value);
    }
    else if (index < kFirstMorphed)
    {
        LayerEntry& layer = QuarvelParameterTables::Layer(index - kFirstB);
        SetLayer(index - kFirstB, layer.mB, layer.mLastBSet, value);
    }
    else if (index < kFirstPlain)
        SetMorphed(index - kFirstMorphed, value);
    else if (index < kFirstPerformance)
        SetPlain(index - kFirstPlain, value);
    else if (index < kFirstPerformanceSecond)
        SetPerformanceFirst(index - kFirstPerformance, value);
    else if (index < kFirstControl)
        SetPerformanceSecond(index - kFirstPerformanceSecond, value);
    else if (index == kMorphIndex)
        SetMorph(value);
    else if (index == kPresetLoadingIndex)
        mPresetLoading.mValue = value;
    else if (index == kInstanceStateIndex)
        mInstanceState.mValue = value;
    else if (index == kPanicIndex)
        mPanic.mValue = value;
    else
        return false;
    return true;
}

bool QuarvelEditorProcessor::GetParameterInfo(std::uint32_t index, ParameterInfo* info) noexcept
{
    if (index >= kParameterCount || info == nullptr)
        return false;
    // Written in place: the longest name is far below the field's size.
    static_assert(LongestNameLength() < kProcessorTextSize);
    const NameParts parts = GetNameParts(index);
    char* end = std::copy(parts.mBase.begin(), parts.mBase.end(), info->mName);
    end = std::copy(parts.mSuffix.begin(), parts.mSuffix.end(), end);
    *end = '\0';
    return true;
}

std::uint32_t QuarvelEditorProcessor::GetParameterCount() noexcept
{
    return kParameterCount;
}

bool QuarvelEditorProcessor::GetOutputParameterPackets(ParameterPacket** packets, std::uint32_t* count) noexcept
{
    if (packets == nullptr || count == nullptr)
        return false;
    *packets = mQueueCount != 0 ? mQueue.data() : nullptr;
    *count = static_cast<std::uint32_t>(mQueueCount);
    mQueueCount = 0;
    return true;
}

bool QuarvelEditorProcessor::ProcessV3(VelbrinProcessData*) noexcept
{
    return false;
}

bool QuarvelEditorProcessor::ProcessV4(VelbrinProcessData*) noexcept
{
    return false;
}

std::uint32_t QuarvelEditorProcessor::GetLatency() noexcept
{
    return 0;
}

std::uint32_t QuarvelEditorProcessor::GetExtraLatency() noexcept
{
    return 0;
}

bool QuarvelEditorProcessor::ProcessV6(VelbrinProcessData*) noexcept
{
    ++mBlockCounter;
    return true;
}

bool QuarvelEditorProcessor::IsLoading() const noexcept
{
    return mPresetLoading.mValue != 0.0f;
}

void QuarvelEditorProcessor::Queue(std::uint32_t index, float value) noexcept
{
    if (mQueueCount >= kQueueCapacity)
        return;
    mQueue[mQueueCount] = ParameterPacket{index, 0, value};
    ++mQueueCount;
}

void QuarvelEditorProcessor::Recompute(std::uint32_t entry) noexcept
{
    LayerEntry& layer = QuarvelParameterTables::Layer(entry);
    const float a = Spread(layer.mA.Get());
    const float b = Spread(layer.mB.Get());
    float result = (b - a) * mMorph.mValue + a;
    if (!(result >= 0.0f)) // below 0, or not a number
        result = 0.0f;
    else if (result > 1.0f)
        result = 1.0f;

    const float old = layer.mMorphed.Get();
    layer.mMorphed.Set(result);
    layer.mPlain.Set(result);
    if (result == old || IsLoading())
        return;
    Queue(kFirstMorphed + entry, result);
    Queue(kFirstPlain + entry, result);
}

void QuarvelEditorProcessor::SetLayer(std::uint32_t entry, SharedValue<float>& layer, SharedValue<std::uint64_t>& lastSet,
                                      float value) noexcept
{
    // The set counts even when the value stays: it holds the write-back.
    lastSet.Set(mBlockCounter);
    if (value == layer.Get())
        return;
    layer.Set(value);
    Recompute(entry);
}

void QuarvelEditorProcessor::SetMorphed(std::uint32_t entry, float value) noexcept
{
    LayerEntry& layer = QuarvelParameterTables::Layer(entry);
    if (value != layer.mMorphed.Get())
        layer.mMorphed.Set(value);
}

bool QuarvelEditorProcessor::LayerSetRecently(std::uint32_t entry) const noexcept
{
    // Unsigned differences: a counter of another processor that ran longer
    // wraps to a large number and does not hold the write-back.
    const LayerEntry& layer = QuarvelParameterTables::Layer(entry);
    return mBlockCounter - layer.mLastASet.Get() <= mHoldOff || mBlockCounter - layer.mLastBSet.Get() <= mHoldOff;
}

// A write under the plain name moves the morphed result and spreads the change
// back onto A and B so that the morph of the new layers gives it again.
void QuarvelEditorProcessor::SetPlain(std::uint32_t entry, float value) noexcept
{
    LayerEntry& layer = QuarvelParameterTables::Layer(entry);
    const float previous = layer.mPlain.Get();
    if (value == previous)
        return;
    layer.mPlain.Set(value);
    layer.mMorphed.Set(value);
    if (!IsLoading())
        Queue(kFirstMorphed + entry, value);
    if (LayerSetRecently(entry))
        return;

    // (a, b) moves by d * (1 - l, l) / ((1 - l)^2 + l^2): the unclamped morph
    // result moves by exactly d.
    const float l = mMorph.mValue;
    const float d = value - previous;
    const float k = 1.0f / ((2.0f * l) * l + (1.0f - 2.0f * l));
    const float newB = ((k * l) * d + Spread(layer.mB.Get()) + 0.5f) * 0.5f;
    layer.mB.Set(newB);
    const float newA = (((1.0f - l) * k) * d + Spread(layer.mA.Get()) + 0.5f) * 0.5f;
    layer.mA.Set(newA);

    if (IsLoading())
        return;
    if (l != 1.0f)
        Queue(kFirstA + entry, newA);
    if (l != 0.0f)
        Queue(kFirstB + entry, newB);
}

void QuarvelEditorProcessor::SetPerformanceFirst(std::uint32_t entry, float value) noexcept
{
    PerformanceEntry& performance = QuarvelParameterTables::Performance(entry);
    if (value == performance.mFirst.Get())
        return;
    performance.mFirst.Set(value);
    performance.mSecond.Set(value);
    performance.mLastFirstSet.Set(mBlockCounter);
    Queue(kFirstPerformanceSecond + entry, value);
}

void QuarvelEditorProcessor::SetPerformanceSecond(std::uint32_t entry, float value) noexcept
{
    PerformanceEntry& performance = QuarvelParameterTables::Performance(entry);
    if (value == performance.mSecond.Get())
        return;
    performance.mFirst.Set(value);
    performance.mSecond.Set(value);
    // The automation name echoes back to the first name only when the first
    // name has not just been set itself.
    if (mBlockCounter - performance.mLastFirstSet.Get() <= mHoldOff || IsLoading())
        return;
    Queue(kFirstPerformance + entry, value);
}

void QuarvelEditorProcessor::SetMorph(float value) noexcept
{
    if (value != mMorph.mValue)
    {
        mMorph.mValue = value;
        Queue(kMorphIndex, value);
    }
    for (std::uint32_t entry = 0; entry < kMorphableCount; ++entry)
        Recompute(entry);
}

} // namespace Velbrin::Processor

#include "wrapperlib/src/VelbrinProcessor/PlugInsMixer.h"

#include "basictools/CLog.h"
#include "basictools/PerfLogger.h"
#include "wrapperlib/src/VelbrinProcessor/IMidiAssignmentSource.h"
#include "wrapperlib/src/VelbrinProcessor/IProcessingController.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInHandler.h"
#include "wrapperlib/src/VelbrinProcessor/PlugInsManager.h"
#include "wrapperlib/src/VelbrinProcessor/ThreadPriority.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iomanip>

#if defined(__SSE2__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Velbrin::WrapperLib
{

namespace
{
using Steinberg::Vst::ProcessContext;
using Steinberg::Vst::ProcessData;

constexpr std::uint32_t kRowBufferCount = 3; // rows 1 to 3
constexpr std::uint32_t kSilentBuffer = kRowBufferCount;
std::atomic<bool> gStatisticsWarningGiven{false};

void CpuPause() noexcept
{
#if defined(__SSE2__) || defined(__x86_64__)
    _mm_pause();
#endif
}

void AddInto(float* destination, const float* source, std::uint32_t count) noexcept
{
    if (destination == nullptr || source == nullptr)
        return;
    for (std::uint32_t i = 0; i < count; ++i)
        destination[i] += source[i];
}
} // namespace

// The transport of the pass being run.
struct PlugInsMixer::BlockContext
{
    bool mOffline = false;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f;
    bool mPlaying = false;
    float mPosition = 0.0f;
};

PlugInsMixer::PlugInsMixer(ProcessDataManager& dataManager, PlugInsManager& manager)
    : mDataManager(dataManager)
    , mManager(manager)
    , mBuffers(new float[(kRowBufferCount + 1) * 2 * kRowSamples]())
    , mMeasures(PerfLogger::CreateMeasureSet({"process", "slot0", "slot1", "slot2", "slot0'", "slot1'", "slot2'",
                                              "audio wait", "callback", "slot1 wait", "slot2 wait", "slot1 sleep",
                                              "slot2 sleep"}))
{
    for (auto& row : mRows)
    {
        row.mProcessData.mContext.mSampleRate = 44100.0f;
        row.mProcessData.mContext.mTempo = 120.0f;
        row.mProcessData.mContextV3.mContext.mSampleRate = 44100.0f;
        row.mProcessData.mContextV3.mContext.mTempo = 120.0f;
        for (std::size_t i = 0; i < kEventOutputListCount; ++i)
            row.mEventListPointers[i] = &row.mEventLists[i];
    }
}

PlugInsMixer::~PlugInsMixer()
{
    SetActive(false);
}

float* PlugInsMixer::RowBuffer(std::uint32_t row, std::uint32_t channel) noexcept
{
    // row 1 to 3, or kSilentBuffer + 1 for the silent one.
    return mBuffers.get() + ((row - 1) * 2 + channel) * kRowSamples;
}

void PlugInsMixer::StartCounter(std::uint32_t counter) noexcept
{
    mMeasures->Start(counter);
}

std::int64_t PlugInsMixer::StopCounter(std::uint32_t counter) noexcept
{
    PerfMeasureSet::Measure& measure = mMeasures->GetMeasure(counter);
    if (measure.mStartStamp == 0)
        return 0;
    const std::int64_t elapsed = mMeasures->NanosecondsSince(measure.mStartStamp);
    mMeasures->AddMeasure(counter, elapsed);
    return elapsed;
}

// ---------------------------------------------------------------------------
// Set-up

void PlugInsMixer::SetSampleRate(float sampleRate, std::optional<std::int32_t> maxBlockSize)
{
    VELBRIN_LOG("init", LogLevel::Notice, "PlugInsMixer : set sample rate to ", std::fixed, std::setprecision(6),
                sampleRate);
    mSampleRate.store(sampleRate);
    mManager.SetSampleRate(sampleRate);
    std::optional<std::uint32_t> fixed;
    if (maxBlockSize.has_value() && *maxBlockSize >= 0)
        fixed = static_cast<std::uint32_t>(*maxBlockSize);
    mManager.SetFixedHostBufferSize(fixed);
    const std::uint32_t slots = mManager.GetSlotCount();
    for (std::uint32_t s = 0; s < slots; ++s)
        for (SlotRecord* record : {&mManager.GetActiveSlot(s), &mManager.GetRetiredSlot(s), &mManager.GetPreparedSlot(s)})
        {
            mManager.SetUpPluginSlot(*record);
            if (record->mHandler != nullptr)
                record->mHandler->Reset();
        }
    mPollPeriod = static_cast<std::int32_t>(sampleRate * 0.03f);
    mPollSampleCount = 0;
}

void PlugInsMixer::SetActive(bool active)
{
    if (active)
    {
        if (mActive.load())
            return;
        if (mManager.GetSlotCount() >= 2)
        {
            MixerRow& row = mRows[2];
            mStopRequested.store(false);
            row.mIdle.store(0);
            mWorker = std::thread([this] { WorkerMain(); });
            while (row.mIdle.load(std::memory_order_acquire) != 1)
                CpuPause();
        }
        mActive.store(true);
        return;
    }
    if (!mActive.load())
        return;
    mStopRequested.store(true);
    if (mWorker.joinable())
    {
        mRows[2].mIdle.store(0, std::memory_order_release);
        mRows[2].mIdle.notify_all();
        mWorker.join();
    }
    const std::uint32_t slots = mManager.GetSlotCount();
    for (std::uint32_t s = 1; s < std::min<std::uint32_t>(slots, kMaxSlots); ++s)
    {
        std::int32_t held = 1;
        mManager.mSlotLock[s].compare_exchange_strong(held, 0);
    }
    for (std::uint32_t s = 0; s < std::min<std::uint32_t>(slots, kMaxSlots); ++s)
        mManager.mSecondaryLock[s].store(0);
    for (std::uint32_t r = 1; r < kRowCount; ++r)
        mRows[r].mActive = false;
    if (mRows[0].mActive)
    {
        mManager.mSlotLock[0].store(0);
        mRows[0].mActive = false;
    }
    mRows[0].mLastBlockSize = 0;
    StopCounter(kCounterCallback);
    mActive.store(false);
}

void PlugInsMixer::WorkerMain()
{
    RaiseCurrentThreadPriority();
    juce::Thread::setCurrentThreadName(kWorkerName);
    MixerRow& row = mRows[2];
    row.mIdle.store(1, std::memory_order_release);
    if (mStopRequested.load())
        return;
    for (;;)
    {
        while (row.mIdle.load(std::memory_order_acquire) != 0)
            row.mIdle.wait(1, std::memory_order_acquire);
        if (mStopRequested.load())
        {
            row.mIdle.store(1, std::memory_order_release);
            return;
        }
        if (row.mActive)
        {
            const auto start = std::chrono::steady_clock::now();
            RunRow(row);
            const double elapsedUs =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const VelbrinProcessData& data = row.mProcessData;
            const double samples = data.mSampleCount > 0 ? data.mSampleCount : 1;
            row.mLoad.store(static_cast<float>(elapsedUs * data.mContext.mSampleRate / (samples * 1000000.0)));
        }
        row.mIdle.store(1, std::memory_order_release);
        if (mStopRequested.load())
            return;
    }
}

void PlugInsMixer::HandOffToWorker()
{
    MixerRow& row = mRows[2];
    row.mIdle.store(0, std::memory_order_release);
    row.mIdle.notify_one();
}

void PlugInsMixer::WaitForWorker()
{
    StartCounter(kCounterAudioWait);
    while (mRows[2].mIdle.load(std::memory_order_acquire) != 1)
        CpuPause();
    StopCounter(kCounterAudioWait);
}

void PlugInsMixer::LockSlot(bool lock, std::uint32_t slot)
{
    const std::uint32_t slots = std::max<std::uint32_t>(mManager.GetSlotCount(), 1);
    for (std::uint32_t s = 0; s < std::min<std::uint32_t>(slots, kMaxSlots); ++s)
    {
        if (slot != 0 && s != slot)
            continue;
        if (lock)
            mManager.LockProcessing(s);
        else
            mManager.UnlockProcessing(s);
    }
}

// ---------------------------------------------------------------------------
// Slot locks on the audio side

bool PlugInsMixer::AcquireRow(MixerRow& row, std::uint32_t slot, bool secondary) noexcept
{
    auto& locks = secondary ? mManager.mSecondaryLock : mManager.mSlotLock;
    bool acquired =
        secondary ? mManager.TryLockRetiredFromAudio(slot) : mManager.TryLockProcessingFromAudio(slot);
    PlugInHandler* handler = nullptr;
    if (acquired)
    {
        if (slot >= mManager.GetSlotCount())
            VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
        else
            handler = (secondary ? mManager.GetRetiredSlot(slot) : mManager.GetActiveSlot(slot)).mHandler.get();
        if (handler == nullptr || !handler->IsUsable())
        {
            locks[slot].store(0);
            acquired = false;
            handler = nullptr;
        }
    }
    row.mSlot = slot;
    row.mSecondary = secondary;
    row.mHandler = handler;
    row.mActive = acquired;
    return acquired;
}

bool PlugInsMixer::AcquirePrimary(MixerRow& row, std::uint32_t slot, MixerSlotState& state) noexcept
{
    const bool acquired = AcquireRow(row, slot, false);
    if (slot < kMaxSlots)
    {
        state.mSlotRun[slot] = acquired;
        state.mSlotFlag[slot] = acquired && row.mHandler->GetVersion() >= 7 && row.mHandler->QueryFlag();
    }
    return acquired;
}

bool PlugInsMixer::AcquireSecondary(MixerRow& row, std::uint32_t slot) noexcept
{
    return AcquireRow(row, slot, true);
}

void PlugInsMixer::ProbeSlot(std::uint32_t slot, MixerSlotState& state) noexcept
{
    if (slot >= kMaxSlots)
        return;
    if (!mManager.TryLockProcessingFromAudio(slot))
    {
        state.mSlotRun[slot] = false;
        state.mSlotFlag[slot] = false;
        return;
    }
    bool flag = false;
    if (slot >= mManager.GetSlotCount())
        VELBRIN_LOG("process", LogLevel::Error, "invalid processor slot id");
    else if (PlugInHandler* handler = mManager.GetActiveSlot(slot).mHandler.get();
             handler != nullptr && handler->IsUsable() && handler->GetVersion() >= 7)
    {
        flag = handler->QueryFlag();
        if (flag)
            handler->AcknowledgeFlag();
    }
    state.mSlotFlag[slot] = flag;
    state.mSlotRun[slot] = !(state.mHoldOnFlag && flag);
    mManager.mSlotLock[slot].store(0);
}

void PlugInsMixer::ReleaseRows() noexcept
{
    for (MixerRow& row : mRows)
    {
        if (row.mActive && row.mSlot < kMaxSlots)
        {
            std::int32_t held = 1;
            (row.mSecondary ? mManager.mSecondaryLock : mManager.mSlotLock)[row.mSlot].compare_exchange_strong(held, 0);
        }
        row.mActive = false;
    }
}

// ---------------------------------------------------------------------------
// One block

bool PlugInsMixer::Process(ProcessData& data, MixerSlotState& state)
{
    const std::int32_t numSamples = std::max<std::int32_t>(data.numSamples, 0);
    const float sampleRate = mSampleRate.load();
    if (numSamples != mRows[0].mLastBlockSize)
    {
        const std::int64_t periodUs =
            sampleRate > 0.0f ? static_cast<std::int64_t>(numSamples * 1000000.0 / sampleRate) : 0;
        for (std::uint32_t counter = kCounterProcess; counter <= kCounterAudioWait; ++counter)
            mMeasures->SetReferenceDuration(counter, periodUs * 1000);
        mRows[0].mLastBlockSize = numSamples;
    }
    StopCounter(kCounterCallback);
    StartCounter(kCounterCallback);
    StartCounter(kCounterProcess);

    const ProcessContext* context = data.processContext;
    const bool offline = data.processMode == Steinberg::Vst::kOffline;
    if (context != nullptr)
    {
        const bool playing = (context->state & ProcessContext::kPlaying) != 0;
        IProcessingController* controller = mDataManager.GetController();
        IMidiAssignmentSource* assignments = controller != nullptr ? controller->GetMidiAssignments() : nullptr;
        if (assignments != nullptr)
        {
            if (!assignments->IsTransportRunning() && (offline || playing))
            {
                assignments->ResetTakeOverTables();
                assignments->SetTransportRunning(true);
            }
            else if (!offline && !playing)
                assignments->SetTransportRunning(false);
        }
    }
    if (!offline)
    {
        mPollSampleCount += numSamples;
        if (mPollSampleCount > mPollPeriod)
        {
            for (std::uint32_t s = 0; s < std::min<std::uint32_t>(mManager.GetSlotCount(), kMaxSlots); ++s)
                mPollDue[s] = true;
            while (mPollPeriod > 0 && mPollSampleCount > mPollPeriod)
                mPollSampleCount -= mPollPeriod;
        }
    }

    // A block above the largest size runs in pieces of at most that size.
    mThreadLoad = 0.0f;
    for (auto& row : mRows)
        row.mRanThisBlock = false;
    bool result = true;
    std::int32_t start = 0;
    do
    {
        HostBlockWindow window;
        window.mStart = start;
        window.mLength = std::min<std::int32_t>(numSamples - start, static_cast<std::int32_t>(kMaxBlockSamples));
        window.mLast = start + window.mLength >= numSamples;
        result = RunSlots(data, state, window) && result;
        start += window.mLength;
    } while (start < numSamples);

    const std::int64_t elapsed = StopCounter(kCounterProcess);
    if (numSamples > 0 && sampleRate > 0.0f)
    {
        const float load = std::max(static_cast<float>(elapsed * sampleRate * 1e-9 / numSamples), mThreadLoad);
        mSmoothedLoad = 0.1f * load + 0.9f * mSmoothedLoad;
        mLoadSampleCount += static_cast<float>(numSamples);
        if (mLoadSampleCount >= sampleRate * 0.5f)
        {
            mLoadSampleCount = 0.0f;
            const std::int32_t index = mLoadParameterIndex.load();
            if (index != -1)
            {
                ParameterPacket packet;
                packet.mIndex = static_cast<std::uint32_t>(index);
                packet.mSampleOffset = 0;
                packet.mValue = mSmoothedLoad;
                mDataManager.AddParameterPacketOnOutputQueue(packet, 0);
            }
        }
    }
    if (IPerformanceManager* performance = mPerformanceManager.load();
        performance != nullptr && performance->IsRecording())
    {
        AudioStatisticsSample sample;
        sample.mProcessMilliseconds = static_cast<float>(elapsed * 1e-6);
        for (std::uint32_t r = 0; r < kRowCount; ++r)
            sample.mMicrosecondsPerSample[r] =
                mRows[r].mRanThisBlock ? static_cast<float>(mRows[r].mNsPerSample * 0.001) : 0.0f;
        sample.mSampleCount = static_cast<std::int16_t>(numSamples);
        sample.mInputBusCount = static_cast<std::int16_t>(data.numInputs);
        sample.mSampleRate = sampleRate;
        if (!performance->PushAudioStatistics(sample) && !gStatisticsWarningGiven.exchange(true))
            VELBRIN_LOG("process", LogLevel::Warning, "PlugInsMixer: Statistics queue is full.");
    }
    return result;
}

bool PlugInsMixer::RunSlots(ProcessData& data, MixerSlotState& state, const HostBlockWindow& window)
{
    struct ReleaseAtEnd
    {
        PlugInsMixer& mMixer;
        ~ReleaseAtEnd() { mMixer.ReleaseRows(); }
    } releaseAtEnd{*this};

    const std::uint32_t slots = std::min<std::uint32_t>(mManager.GetSlotCount(), kMaxSlots);
    const auto samples = static_cast<std::uint32_t>(window.mLength);
    if (slots >= 2)
        for (std::uint32_t row = 1; row < slots; ++row)
            for (std::uint32_t channel = 0; channel < 2; ++channel)
                std::memset(RowBuffer(row, channel), 0, samples * sizeof(float));

    std::int32_t gate0 = 0;
    std::int32_t gate3 = 0;
    if (state.mSlotMode[0] == 1)
    {
        mRows[0].mActive = false;
        ProbeSlot(0, state);
    }
    else if (AcquirePrimary(mRows[0], 0, state))
    {
        gate0 = PrepareRow(0, data, state, window);
        PrepareRowMidi(0, gate0, data, state, window);
    }
    if (state.mSlotMode[0] != 0)
    {
        if (AcquireSecondary(mRows[3], 0))
        {
            gate3 = PrepareRow(3, data, state, window);
            PrepareRowMidi(3, gate3, data, state, window);
        }
        else if (state.mFadeState[0] == 0)
        {
            state.mFadeState[0] = 1;
            state.mFadeGain[0] = 1.0f;
        }
        else if (state.mFadeState[0] == 2)
            state.mFadeState[0] = 1;
    }
    else
        mRows[3].mActive = false;
    if (!mRows[0].mActive && !mRows[3].mActive)
        return false;

    std::array<std::int32_t, 2> subGates{0, 0};
    if (slots >= 2)
    {
        for (std::uint32_t s = 1; s < slots; ++s)
            state.mSlotRun[s] = true;
        struct Layout
        {
            std::uint32_t mSlot;
            bool mSecondary;
        };
        std::array<Layout, 2> layout{};
        std::array<std::uint32_t, 2> order{1, 2};
        if (state.mSlotMode[1] == 2)
        {
            layout = {Layout{1, true}, Layout{1, false}};
            order = {2, 1};
        }
        else if (state.mSlotMode[2] == 2)
            layout = {Layout{2, false}, Layout{2, true}};
        else
            layout = {Layout{1, state.mSlotMode[1] != 0}, Layout{2, state.mSlotMode[2] != 0}};
        for (const std::uint32_t r : order)
        {
            MixerRow& row = mRows[r];
            const Layout& place = layout[r - 1];
            bool acquired = false;
            if (place.mSecondary)
            {
                if (state.mSlotMode[place.mSlot] == 1)
                    ProbeSlot(place.mSlot, state);
                acquired = AcquireSecondary(row, place.mSlot);
                if (!acquired)
                {
                    state.mFadeState[place.mSlot] = 1;
                    state.mFadeGain[place.mSlot] = 0.0f;
                }
            }
            else
                acquired = AcquirePrimary(row, place.mSlot, state);
            subGates[place.mSlot - 1] = acquired ? PrepareRow(r, data, state, window) : 0;
        }
        bool all = state.mSlotRun[0];
        for (std::uint32_t s = 1; s < slots; ++s)
            all = all && state.mSlotRun[s];
        state.mSlotRun[0] = all;
    }

    const bool parallel = state.mParallelAllowed && mRows[1].mActive && mRows[2].mActive && mWorker.joinable() &&
                          mActive.load();
    for (std::uint32_t r = 1; r <= 2; ++r)
    {
        MixerRow& row = mRows[r];
        if (!row.mActive)
            continue;
        PrepareRowMidi(r, subGates[row.mSlot - 1], data, state, window);
        if (r == 2 && parallel)
            HandOffToWorker();
        else
        {
            RunRow(row);
            FinishRow(row, data, state, window);
        }
    }
    if (parallel)
    {
        WaitForWorker();
        FinishRow(mRows[2], data, state, window);
        mThreadLoad = std::max(mThreadLoad, mRows[2].mLoad.load());
    }

    if (state.mSlotMode[0] != 2)
    {
        if (state.mSlotMode[1] == 2)
            for (std::uint32_t c = 0; c < 2; ++c)
                AddInto(RowBuffer(1, c), RowBuffer(2, c), samples);
        else if (state.mSlotMode[2] == 2)
            for (std::uint32_t c = 0; c < 2; ++c)
                AddInto(RowBuffer(2, c), RowBuffer(1, c), samples);
    }
    if (mRows[0].mActive)
    {
        RunRow(mRows[0]);
        FinishRow(mRows[0], data, state, window);
    }
    if (mRows[3].mActive)
    {
        RunRow(mRows[3]);
        FinishRow(mRows[3], data, state, window);
        if (state.mSlotMode[0] == 2 && data.numOutputs > 0 && data.outputs != nullptr &&
            data.outputs[0].channelBuffers32 != nullptr)
            for (std::int32_t c = 0; c < std::min<std::int32_t>(data.outputs[0].numChannels, 2); ++c)
                if (float* channel = data.outputs[0].channelBuffers32[c])
                    AddInto(channel + window.mStart, RowBuffer(3, static_cast<std::uint32_t>(c)), samples);
    }
    for (MixerRow& row : mRows)
        if (row.mActive && !row.mSecondary && row.mSlot < kMaxSlots && mPollDue[row.mSlot] &&
            mManager.ReadBackSlotValues(row.mSlot))
            mPollDue[row.mSlot] = false;
    if (state.mPromotePending)
    {
        for (auto& mode : state.mSlotMode)
            if (mode == 1)
                mode = 2;
        state.mPromotePending = false;
    }
    return true;
}

std::int32_t PlugInsMixer::PrepareRow(std::uint32_t rowIndex, ProcessData& data, MixerSlotState& state,
                                      const HostBlockWindow& window)
{
    MixerRow& row = mRows[rowIndex];
    PlugInHandler& handler = *row.mHandler;
    const Processor::Info_V5& info = handler.GetInfo();
    const std::uint32_t version = handler.GetVersion();
    const std::uint32_t slot = row.mSlot;
    VelbrinProcessData& record = row.mProcessData;
    const auto samples = static_cast<std::uint32_t>(window.mLength);

    row.mOutputBus = {};
    row.mInputList = {};
    row.mSideChainList = {};
    record.mOutputs = row.mOutputBus.data();
    record.mInputs = row.mInputList.data();
    record.mOutputChannelCount = 2;
    record.mInputChannelCount = info.mInputChannelCount;
    if (version >= 4)
    {
        record.mSideChain = row.mSideChainList.data();
        record.mSideChainCount = info.mAuxCount2;
    }
    if (version >= 5)
    {
        record.mEventOutputLists = row.mEventListPointers.data();
        record.mEventOutputListCount = std::min<std::uint32_t>(info.mAuxCount3, kEventOutputListCount);
    }
    record.mSampleCount = samples;

    // Transport at the start of this pass.
    BlockContext block;
    block.mOffline = data.processMode == Steinberg::Vst::kOffline;
    block.mSampleRate = mSampleRate.load();
    if (const ProcessContext* context = data.processContext)
    {
        block.mSampleRate = static_cast<float>(context->sampleRate);
        const bool tempoValid = (context->state & ProcessContext::kTempoValid) != 0;
        const bool musicValid = (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
        block.mTempo = tempoValid ? static_cast<float>(context->tempo) : 120.0f;
        block.mPlaying = (context->state & ProcessContext::kPlaying) != 0;
        double position = context->projectTimeMusic;
        if (block.mPlaying && !(tempoValid && musicValid) && context->sampleRate > 0.0)
            position = static_cast<double>(context->projectTimeSamples) * block.mTempo / 60.0 / context->sampleRate;
        if (block.mPlaying && window.mStart > 0 && context->sampleRate > 0.0)
            position += window.mStart * block.mTempo / 60.0 / context->sampleRate;
        block.mPosition = static_cast<float>(position);
    }
    Processor::ProcessContext timing;
    timing.mOffline = block.mOffline ? 1 : 0;
    timing.mSampleRate = block.mSampleRate;
    timing.mTempo = block.mTempo;
    timing.mPlaying = block.mPlaying ? 1 : 0;
    if (version >= 3)
    {
        record.mContextV3.mContext = timing;
        record.mContextV3.mPositionInQuarters = block.mPosition;
    }
    record.mContext = timing;

    std::int32_t gate = 0;
    const std::int32_t slotMode = state.mSlotMode[slot];
    if (state.mSwitchMode == 0 || !row.mSecondary || (slotMode == 1 && !(state.mSlotRun[0] && state.mSlotRun[slot])))
        gate = 0;
    else if (state.mSwitchMode == 1)
        gate = state.mFadeState[0] == 0 && state.mFadeState[slot] == 0 ? 1 : 2;
    else
        gate = slotMode == 1 ? 1 : 3;

    if (row.mSecondary && slotMode == 2)
    {
        record.mMidiInputCount = 0;
        record.mMidiOutputCount = 0;
        record.mParameterCount = 0;
        record.mDataMessageCount = 0;
        record.mOutputParameterCount = 0;
        record.mOutputMessageCount = 0;
        mDataManager.SetUpAudio(data, record, &handler, window);
        mDataManager.SetUpOutputLists(record, 3 - slot);
        record.mMidiInputCount = 0;
        record.mMidiOutputCount = 0;
    }
    else
        mDataManager.SetUpVelbrinProcessData(data, record, slot, &handler, !row.mSecondary, window);

    const bool toRowBuffer = rowIndex == 1 || rowIndex == 2 || (rowIndex == 3 && state.mSlotMode[0] == 2);
    if (toRowBuffer)
    {
        row.mOutputBus = {RowBuffer(rowIndex, 0), RowBuffer(rowIndex, 1)};
        record.mOutputs = row.mOutputBus.data();
        record.mOutputChannelCount = 2;
    }
    if (slot == 0 && mManager.GetSlotCount() >= 2)
        SetMainInputs(row, state);
    return gate;
}

void PlugInsMixer::SetMainInputs(MixerRow& row, const MixerSlotState& state)
{
    const std::uint32_t slots = std::min<std::uint32_t>(mManager.GetSlotCount(), kMaxSlots);
    using Pair = std::array<float*, 2>;
    const Pair silence{RowBuffer(kSilentBuffer + 1, 0), RowBuffer(kSilentBuffer + 1, 1)};
    const Pair row1{RowBuffer(1, 0), RowBuffer(1, 1)};
    const Pair row2{RowBuffer(2, 0), RowBuffer(2, 1)};
    const bool anySwitching = state.mSlotMode[0] == 2 || state.mSlotMode[1] == 2 || state.mSlotMode[2] == 2;
    Pair first = row1;
    Pair second = row2;
    if (state.mSwitchMode != 0 && anySwitching)
    {
        const bool isRow3 = &row == &mRows[3];
        if (state.mSlotMode[0] == 2)
        {
            if (state.mSlotMode[1] == 2)
                first = isRow3 ? row1 : row2, second = silence;
            else if (state.mSlotMode[2] == 2)
                first = silence, second = isRow3 ? row2 : row1;
            else if (state.mSlotMode[1] == 1)
                first = isRow3 ? row1 : silence, second = isRow3 ? silence : row2;
            else
                first = isRow3 ? silence : row1, second = isRow3 ? row2 : silence;
        }
        else if (state.mSlotMode[1] == 2)
            first = row1, second = silence;
        else if (state.mSlotMode[2] == 2)
            first = silence, second = row2;
    }
    row.mInputList = {first[0], first[1], second[0], second[1]};
    VelbrinProcessData& record = row.mProcessData;
    record.mInputs = row.mInputList.data();
    // No more than the processor takes.
    record.mInputChannelCount =
        std::min<std::uint32_t>(2 * (slots - 1), row.mHandler != nullptr ? row.mHandler->GetInfo().mInputChannelCount : 0);
}

void PlugInsMixer::PrepareRowMidi(std::uint32_t rowIndex, std::int32_t& gate, ProcessData& data,
                                  MixerSlotState& state, const HostBlockWindow& window)
{
    MixerRow& row = mRows[rowIndex];
    const std::uint32_t slot = row.mSlot;
    const std::int32_t before = gate;
    const bool secondaryOfSwitching = row.mSecondary && state.mSlotMode[slot] == 2;
    if (secondaryOfSwitching)
    {
        if (slot == 0)
        {
            const VelbrinProcessData& main = mRows[0].mProcessData;
            VelbrinProcessData& record = row.mProcessData;
            for (std::uint32_t i = 0; main.mMidiInputs != nullptr && i < main.mMidiInputCount; ++i)
            {
                const VelbrinMIDIPacket& event = main.mMidiInputs[i];
                const std::uint8_t type = event.mStatus & 0xF0;
                const bool noteOff = type == 0x80 || (type == 0x90 && event.mData2 == 0);
                if (!noteOff)
                    continue;
                if (record.mMidiInputs != nullptr && record.mMidiInputCount < kMidiInputListSize)
                    record.mMidiInputs[record.mMidiInputCount++] = event;
                const std::size_t note = event.mData1 & 0x7F;
                if (state.mHeldNotes.test(note))
                {
                    state.mHeldNotes.reset(note);
                    --state.mHeldNoteCount;
                }
            }
        }
    }
    else
        mDataManager.SetUpMidi(data, row.mProcessData, slot, gate, window);

    if (before == 1 && gate == 2)
    {
        if (state.mSwitchMode == 1 && (slot == 0 || state.mSlotMode[slot] != 0))
        {
            const std::uint32_t target = state.mSlotMode[0] == 0 ? slot : 0;
            if (state.mFadeState[target] == 0)
            {
                state.mFadeState[target] = 1;
                state.mFadeGain[target] = 1.0f;
            }
            else if (state.mFadeState[target] == 2)
                state.mFadeState[target] = 1;
        }
        else if (state.mSwitchMode == 2)
            state.mPromotePending = true;
    }
    else if (state.mSwitchMode == 2 && (before == 3 || before == 4))
    {
        const std::int32_t held = secondaryOfSwitching ? state.mHeldNoteCount : mDataManager.GetHeldNoteCount(slot);
        if (held == 0 && !(slot != 0 && state.mSlotMode[0] == 2) && state.mFadeState[slot] == 0)
        {
            state.mFadeGain[slot] = 1.0f;
            state.mFadeState[slot] = 2;
        }
    }
}

void PlugInsMixer::RunRow(MixerRow& row)
{
    const std::uint32_t counter = (row.mSecondary ? kCounterSlot0Secondary : kCounterSlot0) + row.mSlot;
    StartCounter(counter);
    row.mHandler->Process(row.mProcessData);
    const std::int64_t elapsed = StopCounter(counter);
    const std::uint32_t blocks = row.mHandler->GetBlocksRun();
    const std::uint32_t blockSize = row.mHandler->GetInfo().mBufferSize;
    row.mNsPerSample = blocks > 0 && blockSize > 0 ? elapsed / (static_cast<std::int64_t>(blockSize) * blocks) : 0;
    row.mRanThisBlock = true;
}

void PlugInsMixer::FinishRow(MixerRow& row, ProcessData& data, const MixerSlotState& state,
                             const HostBlockWindow& window)
{
    VelbrinProcessData& record = row.mProcessData;
    mDataManager.TearDownVelbrinProcessData(record, data, row.mSlot, !row.mSecondary, window);
    const std::uint32_t slot = row.mSlot;
    if ((state.mSwitchMode != 0 && !row.mSecondary) || state.mFadeState[slot] == 0 || record.mOutputs == nullptr)
        return;
    const float gain = state.mFadeGain[slot];
    const float rate = state.mFadeState[slot] == 1 ? state.mFadeRate[0] : state.mFadeRate[1];
    for (std::uint32_t c = 0; c < record.mOutputChannelCount; ++c)
    {
        float* channel = record.mOutputs[c];
        if (channel == nullptr)
            continue;
        if (gain <= 0.0f)
        {
            std::memset(channel, 0, record.mSampleCount * sizeof(float));
            continue;
        }
        for (std::uint32_t i = 0; i < record.mSampleCount; ++i)
            channel[i] *= std::clamp(gain - static_cast<float>(i) * rate, 0.0f, 1.0f);
    }
}

void PlugInsMixer::ProcessParametersOnly(ProcessData& data)
{
    const std::uint32_t slots = std::min<std::uint32_t>(mManager.GetSlotCount(), kMaxSlots);
    HostBlockWindow window;
    window.mLength = std::max<std::int32_t>(data.numSamples, 0);
    for (std::uint32_t s = 0; s < slots; ++s)
    {
        if (!mManager.TryLockProcessingFromAudio(s))
            continue;
        PlugInHandler* handler = mManager.GetActiveSlot(s).mHandler.get();
        if (handler != nullptr && handler->IsUsable())
        {
            VelbrinProcessData& record = mRows[s].mProcessData;
            record.mParameterCount = 0;
            record.mDataMessageCount = 0;
            mDataManager.SetUpParams(data.inputParameterChanges, record, s, window);
            for (std::uint32_t i = 0; i < record.mParameterCount; ++i)
                handler->SetParameterPacket(record.mParameters[i]);
            record.mParameterCount = 0;
            for (std::uint32_t i = 0; i < record.mDataMessageCount; ++i)
            {
                DataMessagePacket& message = record.mDataMessages[i];
                auto size = static_cast<std::uint32_t>(message.mSize);
                handler->SetParameterData(message.mIndex, message.mData, &size);
            }
            mDataManager.RecycleInputMessages(record, s);
        }
        mManager.mSlotLock[s].store(0);
    }
}

} // namespace Velbrin::WrapperLib

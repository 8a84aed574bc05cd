#pragma once

#include "basictools/PerfLoggerMeasureSet.h"
#include "wrapperlib/src/VelbrinProcessor/IPerformanceStatistics.h"
#include "wrapperlib/src/VelbrinProcessor/MixerSlotState.h"
#include "wrapperlib/src/VelbrinProcessor/ProcessDataManager.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace Velbrin::WrapperLib
{

class PlugInHandler;
class PlugInsManager;

// Runs the processors of the processing slots for one host audio block: it
// lays the work out on four rows (slot 0's primary, two rows for slots 1 and 2
// or a switching slot's two processors, slot 0's secondary), takes each slot's
// lock without waiting, prepares each row through the processing-data manager,
// runs the rows (the third on the worker thread "Slot B" when allowed), applies
// fades and sums cross-faded outputs, reads back processor values, and reports
// its load and timing. A host block above 4096 samples runs in pieces of at
// most 4096. Nothing on the audio side allocates or takes a lock.
class PlugInsMixer
{
public:
    static constexpr std::uint32_t kRowCount = 4;
    static constexpr std::uint32_t kRowSamples = kMaxBlockSamples;
    static constexpr const char* kWorkerName = "Slot B";

    // The timing counters, by number.
    enum Counter : std::uint32_t
    {
        kCounterProcess = 0,
        kCounterSlot0 = 1,        // 1 to 3: primary processors
        kCounterSlot0Secondary = 4, // 4 to 6: secondary processors
        kCounterAudioWait = 7,
        kCounterCallback = 8,
    };

    // One row of a block: the slot and processor it serves and its record.
    struct MixerRow
    {
        std::uint32_t mSlot = 0;
        bool mSecondary = false;
        // 1 while the row's worker waits, 0 once work is handed to it.
        std::atomic<std::int32_t> mIdle{1};
        bool mActive = false;
        VelbrinProcessData mProcessData{};
        PlugInHandler* mHandler = nullptr;
        std::int64_t mNsPerSample = 0;
        std::atomic<float> mLoad{0.0f};
        std::int32_t mLastBlockSize = 0;
        // What the row hands its processor.
        std::array<float*, 2> mOutputBus{};
        std::array<float*, 4> mInputList{};
        std::array<float*, 2> mSideChainList{};
        std::array<EventOutputList, kEventOutputListCount> mEventLists{};
        std::array<EventOutputList*, kEventOutputListCount> mEventListPointers{};
        bool mRanThisBlock = false;
    };

    PlugInsMixer(ProcessDataManager& dataManager, PlugInsManager& manager);
    ~PlugInsMixer();
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    // Host's set-up thread: the sample rate and the maximum block size go to
    // the manager and every slot's handler; the handlers are reset.
    void SetSampleRate(float sampleRate, std::optional<std::int32_t> maxBlockSize);
    // Starts (with two slots or more) or stops the worker thread.
    void SetActive(bool active);
    bool IsActive() const noexcept { return mActive.load(); }
    bool IsWorkerRunning() const noexcept { return mWorker.joinable(); }

    // Audio thread: one host block. False when no main row ran (the controller
    // then clears the host outputs).
    bool Process(Steinberg::Vst::ProcessData& data, MixerSlotState& state);
    // Audio thread: a block without audio; parameter changes go to the primary processors.
    void ProcessParametersOnly(Steinberg::Vst::ProcessData& data);
    // Controller side of a slot's lock; locking slot 0 locks every slot.
    void LockSlot(bool lock, std::uint32_t slot);

    void SetPerformanceManager(IPerformanceManager* manager) noexcept { mPerformanceManager.store(manager); }
    void SetLoadParameterIndex(std::int32_t index) noexcept { mLoadParameterIndex.store(index); }
    float GetSmoothedLoad() const noexcept { return mSmoothedLoad; }
    float GetSampleRate() const noexcept { return mSampleRate.load(); }
    std::int32_t GetPollPeriod() const noexcept { return mPollPeriod; }
    const MixerRow& GetRow(std::uint32_t row) const { return mRows.at(row); }
    PerfMeasureSet& GetMeasureSet() noexcept { return *mMeasures; }

private:
    struct BlockContext;

    bool RunSlots(Steinberg::Vst::ProcessData& data, MixerSlotState& state, const HostBlockWindow& window);
    bool AcquireRow(MixerRow& row, std::uint32_t slot, bool secondary) noexcept;
    bool AcquirePrimary(MixerRow& row, std::uint32_t slot, MixerSlotState& state) noexcept;
    bool AcquireSecondary(MixerRow& row, std::uint32_t slot) noexcept;
    void ProbeSlot(std::uint32_t slot, MixerSlotState& state) noexcept;
    std::int32_t PrepareRow(std::uint32_t rowIndex, Steinberg::Vst::ProcessData& data, MixerSlotState& state,
                            const HostBlockWindow& window);
    void PrepareRowMidi(std::uint32_t rowIndex, std::int32_t& gate, Steinberg::Vst::ProcessData& data,
                        MixerSlotState& state, const HostBlockWindow& window);
    void RunRow(MixerRow& row);
    void FinishRow(MixerRow& row, Steinberg::Vst::ProcessData& data, const MixerSlotState& state,
                   const HostBlockWindow& window);
    void SetMainInputs(MixerRow& row, const MixerSlotState& state);
    void ReleaseRows() noexcept;
    void HandOffToWorker();
    void WaitForWorker();
    void WorkerMain();
    void StartCounter(std::uint32_t counter) noexcept;
    std::int64_t StopCounter(std::uint32_t counter) noexcept;
    float* RowBuffer(std::uint32_t row, std::uint32_t channel) noexcept;

    ProcessDataManager& mDataManager;
    PlugInsManager& mManager;
    // Rows 1 to 3, stereo, then the silent buffer that is never written.
    std::unique_ptr<float[]> mBuffers;
    float mSmoothedLoad = 0.0f;
    float mLoadSampleCount = 0.0f;
    float mThreadLoad = 0.0f;
    std::unique_ptr<PerfMeasureSet> mMeasures;
    std::atomic<IPerformanceManager*> mPerformanceManager{nullptr};
    std::atomic<float> mSampleRate{44100.0f};
    std::atomic<std::int32_t> mLoadParameterIndex{-1};
    std::int32_t mPollPeriod = 1320;
    std::int32_t mPollSampleCount = 0;
    std::array<bool, kMaxSlots> mPollDue{};
    std::atomic<bool> mActive{false};
    std::atomic<bool> mStopRequested{false};
    std::thread mWorker;
    std::array<MixerRow, kRowCount> mRows;
    bool mStatisticsWarningGiven = false;
};

} // namespace Velbrin::WrapperLib

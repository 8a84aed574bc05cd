#pragma once
// The named measures of one component: real-time code records durations into
// the current bank without locking; the logger's thread reports the other one.
#include "basictools/CSingleton.h"
#include "basictools/PerfLoggerSettings.h"
#include "basictools/PerfLoggerTimeStamp.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Velbrin {

class PerfLogger;

class PerfMeasureSet {
public:
    // One measure: the measuring code writes the start stamp and the
    // accumulated duration itself (or through Start, Pause and Stop).
    struct Measure {
        std::string mName;
        std::uint64_t mStartStamp = 0;   // time stamp; 0 when not started
        std::int64_t mAccumulated = 0;   // ns
        std::int64_t mReference = 0;     // ns; > 0 makes it a ratio measure
    };

    // Statistics of one measure over one report cycle.
    struct Statistic {
        bool mRatio = false;
        std::int64_t mMinNs = 0;
        std::int64_t mMaxNs = 0;
        std::int64_t mSumNs = 0;
        double mMinRatio = 0.0;
        double mMaxRatio = 0.0;
        double mSumRatio = 0.0;
        std::uint32_t mCount = 0;      // values (duration) or values above the reference (ratio)
        std::uint32_t mRatioCount = 0; // values of a ratio measure

        void ResetDuration();
        void ResetRatio();
    };

    static constexpr int kHistogramCounters = 22;
    static constexpr int kAboveRange = 20;
    static constexpr int kBelowRange = 21;
    using HistogramCounters = std::array<std::int32_t, kHistogramCounters>;

    // Built by PerfLogger::CreateMeasureSet.
    PerfMeasureSet(std::vector<std::string> names, const std::atomic<std::uint32_t>* bankIndex, bool enabled);
    ~PerfMeasureSet();
    PerfMeasureSet(const PerfMeasureSet&) = delete;
    PerfMeasureSet& operator=(const PerfMeasureSet&) = delete;

    // ---- Recording (real-time safe: no lock, no allocation) -----------------
    // Records one value (ns) and clears the measure's stamps.
    void AddMeasure(std::uint32_t index, std::int64_t value);
    // reference > 0: a ratio measure against that duration; else a duration one.
    void SetReferenceDuration(std::uint32_t index, std::int64_t reference);
    // The measuring protocol: Start stores the time stamp; Pause adds the time
    // since Start to the accumulated duration; Stop records accumulated + time
    // since Start (or the accumulated duration alone when not started; nothing
    // when neither).
    void Start(std::uint32_t index) { mMeasures[index].mStartStamp = ReadPerfTimeStamp(); }
    void Pause(std::uint32_t index);
    void Stop(std::uint32_t index);

    // Draws the histogram of a measure in every report. Bars are held to
    // 1..20 and the height to at least 1.
    void EnableHistogram(std::int32_t index, const PerfHistogramSettings& settings);

    // ---- Reporting (the logger's thread) --------------------------------------
    // Clears the given bank for a new cycle.
    void ResetBank(std::uint32_t bank);
    // Prints the statistics of a closed bank; names padded to `nameWidth`.
    // True when something counts as printed (see the report rules).
    bool Report(std::ostream& out, std::uint32_t bank, std::size_t nameWidth, bool colours);
    std::size_t GetLongestNameLength();

    std::size_t GetNbMeasures() const { return mMeasures.size(); }
    Measure& GetMeasure(std::uint32_t index) { return mMeasures[index]; }
    const Statistic& GetStatistic(std::uint32_t bank, std::uint32_t index) const { return mBanks[bank][index]; }
    const HistogramCounters& GetHistogramCounters(std::uint32_t bank) const { return mHistogram[bank]; }
    bool IsEnabled() const { return mEnabled; }
    bool IsHistogramEnabled() const { return mHistogramEnabled; }
    const PerfHistogramSettings& GetHistogramSettings() const { return mHistogramSettings; }
    double GetTicksToMicroseconds() const { return mTicksToMicroseconds; }
    // Nanoseconds between a time stamp and now.
    std::int64_t NanosecondsSince(std::uint64_t stamp) const;

private:
    std::uint32_t CurrentBank() const { return mBankIndex->load(std::memory_order_relaxed); }
    int HistogramBin(const Statistic& stat, std::int64_t value, double ratio) const;
    bool PrintHistogram(std::ostream& out, std::uint32_t bank);

    std::uint8_t mUnitIndex = 1; // durations shown in "us"
    const std::atomic<std::uint32_t>* mBankIndex;
    std::array<std::vector<Statistic>, 2> mBanks;
    std::vector<Measure> mMeasures;
    std::mutex mMutex;
    double mTicksToMicroseconds = 0.0;
    bool mEnabled;
    std::array<HistogramCounters, 2> mHistogram{};
    std::int32_t mHistogramIndex = -1;
    bool mHistogramEnabled = false;
    PerfHistogramSettings mHistogramSettings;
    CRefCountedSingleton<PerfLogger>::Ref mLoggerRef;
};

} // namespace Velbrin

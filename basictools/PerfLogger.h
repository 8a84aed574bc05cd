#pragma once
// Process-wide collector of short, frequent durations on real-time threads:
// a background thread switches statistic banks every 2 s and prints a report.
#include "basictools/CSingleton.h"
#include "basictools/PerfLoggerMeasureSet.h"
#include "basictools/PerfLoggerSettings.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Velbrin {

class PerfLogger : public CSingleton<PerfLogger> {
public:
    ~PerfLogger() override;

    // Creates a measure set (its measures in the order of the names) and
    // registers it; the first set starts the report thread when the logger is
    // enabled. The set keeps the logger alive while it exists.
    static std::unique_ptr<PerfMeasureSet> CreateMeasureSet(std::vector<std::string> names);

    bool IsEnabled() const { return mSettings.mEnabled; }
    const PerfLoggerSettings& GetSettings() const { return mSettings; }
    bool IsReportThreadRunning() const { return mThread.joinable() && !mStop.load(); }
    std::uint32_t GetCurrentBank() const { return mBankIndex.load(); }
    std::size_t GetNbMeasureSets();

    // One report cycle: switches banks, waits 1 ms for values still being
    // recorded, prints every set's report of the closed bank to `out`.
    void ReportCycle(std::ostream& out);

private:
    friend class CSingleton<PerfLogger>;
    friend class PerfMeasureSet;

    PerfLogger();
    // Reads "log.conf" from the resource folders, else beside the module or
    // two folders up; nothing when none opens.
    static PerfLoggerSettings::KeyValues ReadConfigurationFile();
    void StartReportThread();
    void ReportLoop();
    void Unregister(PerfMeasureSet* set);

    PerfLoggerSettings mSettings;
    std::int64_t mPeriodMs = 2000;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<std::uint32_t> mBankIndex{0};
    std::mutex mMutex;
    std::vector<PerfMeasureSet*> mSets;
    // Wakes the report thread early when the logger is destroyed.
    std::mutex mWakeMutex;
    std::condition_variable mWake;
};

} // namespace Velbrin

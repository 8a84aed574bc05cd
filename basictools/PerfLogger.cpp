#include "basictools/PerfLogger.h"

#include "basictools/ModulePath.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

namespace Velbrin {

PerfLogger::PerfLogger()
{
    mSettings = PerfLoggerSettings::Apply(ReadConfigurationFile(), std::cout);
}

PerfLogger::~PerfLogger()
{
    {
        std::lock_guard lock(mWakeMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

PerfLoggerSettings::KeyValues PerfLogger::ReadConfigurationFile()
{
    // The same file the log reads, found the same way: only in the installed
    // resource folders (or where VELBRIN_LOG_CONF points), never the working folder.
    std::string path;
    if (!FindLogConfigurationFile(path))
        return {};
    std::ifstream file(path);
    if (file)
        return PerfLoggerSettings::ReadConfiguration(file);
    return {};
}

std::unique_ptr<PerfMeasureSet> PerfLogger::CreateMeasureSet(std::vector<std::string> names)
{
    const CRefCountedSingleton<PerfLogger>::Ref holder;
    PerfLogger* logger = GetInstance();

    std::int32_t histogramIndex = -1;
    const std::string& histogramName = logger->mSettings.mHistogramMeasure;
    if (!histogramName.empty()) {
        const auto it = std::find(names.begin(), names.end(), histogramName);
        if (it != names.end())
            histogramIndex = static_cast<std::int32_t>(it - names.begin());
    }

    auto set = std::make_unique<PerfMeasureSet>(std::move(names), &logger->mBankIndex, logger->mSettings.mEnabled);
    std::lock_guard lock(logger->mMutex);
    logger->mSets.push_back(set.get());
    if (logger->mSets.size() == 1)
        logger->StartReportThread();
    if (histogramIndex >= 0)
        set->EnableHistogram(histogramIndex, logger->mSettings.mHistogram);
    return set;
}

std::size_t PerfLogger::GetNbMeasureSets()
{
    std::lock_guard lock(mMutex);
    return mSets.size();
}

void PerfLogger::Unregister(PerfMeasureSet* set)
{
    std::lock_guard lock(mMutex);
    mSets.erase(std::remove(mSets.begin(), mSets.end(), set), mSets.end());
}

void PerfLogger::StartReportThread()
{
    if (mThread.joinable()) {
        if (!mStop)
            return;
        mThread.join();
    }
    if (mSettings.mEnabled && mPeriodMs != 0) {
        mStop = false;
        mThread = std::thread([this] { ReportLoop(); });
    }
}

void PerfLogger::ReportCycle(std::ostream& out)
{
    {
        std::lock_guard lock(mMutex);
        const std::uint32_t idle = 1 - mBankIndex.load();
        for (PerfMeasureSet* set : mSets)
            set->ResetBank(idle);
        mBankIndex.exchange(idle);
    }
    // Values being recorded into the bank just closed complete meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::lock_guard lock(mMutex);
    const std::uint32_t closed = 1 - mBankIndex.load();
    std::size_t width = 0;
    for (PerfMeasureSet* set : mSets)
        width = std::max(width, set->GetLongestNameLength());
    bool printed = false;
    for (PerfMeasureSet* set : mSets)
        printed = set->Report(out, closed, width, mSettings.mColours) || printed;
    if (printed)
        out << std::endl;
}

void PerfLogger::ReportLoop()
{
    while (!mStop) {
        ReportCycle(std::cout);
        const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(mPeriodMs);
        std::unique_lock lock(mWakeMutex);
        mWake.wait_until(lock, next, [this] { return mStop.load(); });
    }
}

} // namespace Velbrin

#include "basictools/PerfLogger.h"

#include "basictools/Resources.h"
#include "PerfLoggerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Velbrin::PerfLogger;
using Velbrin::PerfMeasureSet;
using Velbrin::Testing::ScopedPerfEnvironment;
using PerfEnv = std::map<std::string, std::string>;

namespace {

TEST(PerfLogger, DisabledByDefault)
{
    const ScopedPerfEnvironment env;
    auto set = PerfLogger::CreateMeasureSet({"a"});
    ASSERT_TRUE(PerfLogger::IsCreated());
    PerfLogger* logger = PerfLogger::GetInstance();
    EXPECT_FALSE(logger->IsEnabled());
    EXPECT_FALSE(logger->IsReportThreadRunning());
    EXPECT_FALSE(set->IsEnabled());
    EXPECT_EQ(logger->GetNbMeasureSets(), 1u);
    set.reset();
    EXPECT_FALSE(PerfLogger::IsCreated());
}

TEST(PerfLogger, TrueIsNotOne)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_LOGGER", "true"}});
    auto set = PerfLogger::CreateMeasureSet({"a"});
    EXPECT_FALSE(PerfLogger::GetInstance()->IsReportThreadRunning());
}

TEST(PerfLogger, SetsKeepTheLoggerAlive)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_LOGGER", "1"}});
    auto first = PerfLogger::CreateMeasureSet({"a"});
    auto second = PerfLogger::CreateMeasureSet({"b"});
    PerfLogger* logger = PerfLogger::GetInstance();
    EXPECT_TRUE(logger->IsEnabled());
    EXPECT_TRUE(logger->IsReportThreadRunning());
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(logger->GetNbMeasureSets(), 2u);
    first.reset();
    ASSERT_TRUE(PerfLogger::IsCreated());
    EXPECT_EQ(logger->GetNbMeasureSets(), 1u);
    // The last set destroys the logger, whose thread stops without waiting
    // for the end of its period.
    const auto start = std::chrono::steady_clock::now();
    second.reset();
    EXPECT_FALSE(PerfLogger::IsCreated());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(PerfLogger, HistogramGoesToTheFirstMeasureOfThatName)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_HISTO", "lat"},
                                            {"PERF_HISTO_MIN", "10us"},
                                            {"PERF_HISTO_MAX", "2us"},
                                            {"PERF_HISTO_NB_BARS", "40"}});
    testing::internal::CaptureStdout();
    auto set = PerfLogger::CreateMeasureSet({"x", "lat", "lat"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(set->IsHistogramEnabled());
    EXPECT_EQ(set->GetHistogramSettings().mNbBars, 20);
    EXPECT_EQ(set->GetHistogramSettings().mDurationLow, 2000);
    EXPECT_EQ(set->GetHistogramSettings().mDurationHigh, 10000);
    auto other = PerfLogger::CreateMeasureSet({"y"});
    EXPECT_FALSE(other->IsHistogramEnabled());
}

TEST(PerfLogger, ConfigurationErrorsGoToStandardOutput)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_HISTO", "lat"}, {"PERF_HISTO_MIN", "50%"}, {"PERF_HISTO_MAX", "2ms"}});
    testing::internal::CaptureStdout();
    auto set = PerfLogger::CreateMeasureSet({"lat"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n");
    EXPECT_FLOAT_EQ(set->GetHistogramSettings().mRatioLow, 0.5f);
    EXPECT_FLOAT_EQ(set->GetHistogramSettings().mRatioHigh, 1.0f);
}

TEST(PerfLogger, ReadsLogConfFromTheResourceFolders)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_HISTO_NB_BARS", "3"}});
    const Velbrin::Testing::TempFolder folder;
    Velbrin::Testing::WriteFile(folder.Path() / "log.conf", "internal info\n"
                                                            "PERF_LOGGER_COLOR 0\n"
                                                            "PERF_HISTO lat # the mixer's latency\n"
                                                            "PERF_HISTO_MIN 0us\n"
                                                            "PERF_HISTO_MAX 4us\n"
                                                            "PERF_HISTO_NB_BARS 7\n"
                                                            "PERF_HISTO_CHARSET Ascii\n");
    Velbrin::Resources* resources = Velbrin::Resources::GetInstance();
    const std::string previousFolder = resources->PeekResourcesFolder();
    resources->AddNewResourcesPath(folder.Str());
    auto set = PerfLogger::CreateMeasureSet({"lat"});
    resources->SetResourcesFolder(previousFolder);

    const Velbrin::PerfLoggerSettings& settings = PerfLogger::GetInstance()->GetSettings();
    EXPECT_FALSE(settings.mEnabled);
    EXPECT_FALSE(settings.mColours);
    EXPECT_EQ(settings.mHistogramMeasure, "lat");
    EXPECT_EQ(set->GetHistogramSettings().mNbBars, 3); // the environment wins over the file
    EXPECT_EQ(set->GetHistogramSettings().mDurationHigh, 4000);
    EXPECT_EQ(set->GetHistogramSettings().mGlyphSet, Velbrin::PerfHistogramSettings::kAscii);
}

// The report thread prints each set's values once, names aligned across the
// sets, followed by an empty line.
TEST(PerfLogger, ReportThreadPrintsTheValues)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_LOGGER", "1"}, {"PERF_LOGGER_COLOR", "0"}});
    testing::internal::CaptureStdout();
    {
        auto first = PerfLogger::CreateMeasureSet({"a", "longname"});
        auto second = PerfLogger::CreateMeasureSet({"b"});
        first->AddMeasure(0, 3000);
        second->SetReferenceDuration(0, 10'000);
        second->AddMeasure(0, 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "a       | Avg: 3us, Min: 3us, Max: 3us, N: 1.\n"
                      "b       | Avg: 50.0%, Min: 50.0%, Max: 50.0%. >100%: 0, N: 1.\n"
                      "\n");
}

TEST(PerfLogger, ReportCycleSwitchesBanks)
{
    const ScopedPerfEnvironment env;
    auto set = PerfLogger::CreateMeasureSet({"a"});
    PerfLogger* logger = PerfLogger::GetInstance();
    const std::uint32_t before = logger->GetCurrentBank();
    std::ostringstream out;
    logger->ReportCycle(out);
    EXPECT_EQ(logger->GetCurrentBank(), 1 - before);
    EXPECT_EQ(out.str(), ""); // a disabled set records nothing
}

} // namespace

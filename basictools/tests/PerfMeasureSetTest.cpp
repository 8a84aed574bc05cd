#include "basictools/PerfLoggerMeasureSet.h"

#include "basictools/PerfLogger.h"
#include "PerfLoggerTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using Velbrin::PerfHistogramSettings;
using Velbrin::PerfMeasureSet;
using Velbrin::Testing::ScopedPerfEnvironment;

namespace {

// A set recording into bank 0 of its own bank index, outside any logger list.
class PerfMeasureSetTest : public ::testing::Test {
protected:
    std::unique_ptr<PerfMeasureSet> MakeSet(std::vector<std::string> names, bool enabled = true)
    {
        return std::make_unique<PerfMeasureSet>(std::move(names), &mBank, enabled);
    }

    std::string ReportOf(PerfMeasureSet& set, std::size_t width, bool colours = false, bool* printed = nullptr)
    {
        std::ostringstream out;
        const bool result = set.Report(out, mBank.load(), width, colours);
        if (printed)
            *printed = result;
        return out.str();
    }

    ScopedPerfEnvironment mEnvironment;
    std::atomic<std::uint32_t> mBank{0};
};

TEST_F(PerfMeasureSetTest, DurationMeasureReport)
{
    auto set = MakeSet({"process"});
    for (std::int64_t value : {1000, 2000, 3500})
        set->AddMeasure(0, value);
    bool printed = false;
    EXPECT_EQ(ReportOf(*set, 7, false, &printed), "process| Avg: 2us, Min: 1us, Max: 3us, N: 3.\n");
    EXPECT_TRUE(printed);
    EXPECT_EQ(ReportOf(*set, 10), "process   | Avg: 2us, Min: 1us, Max: 3us, N: 3.\n");
}

TEST_F(PerfMeasureSetTest, RatioMeasureReport)
{
    auto set = MakeSet({"dsp"});
    set->SetReferenceDuration(0, 1'000'000);
    set->AddMeasure(0, 500'000);
    set->AddMeasure(0, 1'500'000);
    const auto& stat = set->GetStatistic(0, 0);
    EXPECT_TRUE(stat.mRatio);
    EXPECT_EQ(stat.mCount, 1u);
    EXPECT_EQ(stat.mRatioCount, 2u);
    EXPECT_EQ(ReportOf(*set, 3, true),
              "\033[1;31mdsp\033[0m| Avg: 100.0%, Min: 50.0%, Max: \033[1;31m150.0\033[0m%. >100%: 1, N: 2.\n");
    EXPECT_EQ(ReportOf(*set, 5, false), "dsp  | Avg: 100.0%, Min: 50.0%, Max: 150.0%. >100%: 1, N: 2.\n");
}

TEST_F(PerfMeasureSetTest, RatioColoursFollowTheMaximum)
{
    struct Case {
        std::int64_t value;
        std::string colour;
        std::string percent;
    };
    for (const Case& c : {Case{450, "\033[1;33m", "45.0"}, Case{400, "\033[1;33m", "40.0"},
                          Case{150, "\033[1;32m", "15.0"}, Case{50, "", " 5.0"}, Case{1000, "\033[1;31m", "100.0"}}) {
        auto set = MakeSet({"m"});
        set->SetReferenceDuration(0, 1000);
        set->AddMeasure(0, c.value);
        const std::string reset = "\033[0m";
        EXPECT_EQ(ReportOf(*set, 1, true), c.colour + "m" + reset + "| Avg: " + c.percent + "%, Min: " + c.percent +
                                               "%, Max: " + c.colour + c.percent + reset + "%. >100%: 0, N: 1.\n");
    }
}

TEST_F(PerfMeasureSetTest, MeasuresWithoutValuesPrintNothing)
{
    auto set = MakeSet({"a", "b"});
    set->SetReferenceDuration(1, 10);
    bool printed = true;
    EXPECT_EQ(ReportOf(*set, 1, false, &printed), "");
    EXPECT_FALSE(printed);
    set->AddMeasure(1, 5);
    EXPECT_EQ(ReportOf(*set, 1), "b| Avg: 50.0%, Min: 50.0%, Max: 50.0%. >100%: 0, N: 1.\n");
}

TEST_F(PerfMeasureSetTest, ValuesGoToTheCurrentBank)
{
    auto set = MakeSet({"a"});
    set->AddMeasure(0, 7000);
    mBank = 1;
    set->AddMeasure(0, 9000);
    set->AddMeasure(0, 11000);
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 1u);
    EXPECT_EQ(set->GetStatistic(1, 0).mCount, 2u);
    EXPECT_EQ(set->GetStatistic(1, 0).mMinNs, 9000);
    set->ResetBank(0);
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 0u);
    EXPECT_EQ(set->GetStatistic(0, 0).mMinNs, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(set->GetStatistic(1, 0).mCount, 2u);
}

TEST_F(PerfMeasureSetTest, ReferenceChangesResetTheCurrentRecord)
{
    auto set = MakeSet({"a"});
    set->AddMeasure(0, 7000);
    set->SetReferenceDuration(0, 1000);
    EXPECT_TRUE(set->GetStatistic(0, 0).mRatio);
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 0u);
    set->AddMeasure(0, 2000);
    set->SetReferenceDuration(0, 500); // still a ratio measure: kept
    EXPECT_EQ(set->GetStatistic(0, 0).mRatioCount, 1u);
    set->SetReferenceDuration(0, 0);
    EXPECT_FALSE(set->GetStatistic(0, 0).mRatio);
    EXPECT_EQ(set->GetStatistic(0, 0).mRatioCount, 0u);
    set->ResetBank(1);
    EXPECT_FALSE(set->GetStatistic(1, 0).mRatio);
}

TEST_F(PerfMeasureSetTest, DisabledSetOnlyClearsTheStamps)
{
    auto set = MakeSet({"a"}, false);
    auto& m = set->GetMeasure(0);
    m.mStartStamp = 12345;
    m.mAccumulated = 99;
    set->AddMeasure(0, 5000);
    EXPECT_EQ(m.mStartStamp, 0u);
    EXPECT_EQ(m.mAccumulated, 0);
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 0u);
    EXPECT_EQ(ReportOf(*set, 1), "");
}

TEST_F(PerfMeasureSetTest, MeasuringProtocol)
{
    auto set = MakeSet({"a"});
    EXPECT_GT(set->GetTicksToMicroseconds(), 0.0);
    set->Stop(0); // neither started nor accumulated: nothing
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 0u);

    set->GetMeasure(0).mAccumulated = 4000;
    set->Stop(0); // accumulated only
    EXPECT_EQ(set->GetStatistic(0, 0).mMaxNs, 4000);

    set->Start(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    set->Pause(0);
    const std::int64_t accumulated = set->GetMeasure(0).mAccumulated;
    EXPECT_GE(accumulated, 1'500'000);
    EXPECT_EQ(set->GetMeasure(0).mStartStamp, 0u);
    set->Start(0);
    set->Stop(0);
    EXPECT_EQ(set->GetStatistic(0, 0).mCount, 2u);
    EXPECT_GE(set->GetStatistic(0, 0).mMaxNs, accumulated);
    EXPECT_LT(set->GetStatistic(0, 0).mMaxNs, 2'000'000'000);
    EXPECT_EQ(set->GetMeasure(0).mAccumulated, 0);
}

PerfHistogramSettings AsciiHistogram(std::int32_t bars, std::int32_t height, std::int64_t low, std::int64_t high)
{
    PerfHistogramSettings h;
    h.mNbBars = bars;
    h.mHeight = height;
    h.mDurationLow = low;
    h.mDurationHigh = high;
    h.mGlyphSet = PerfHistogramSettings::kAscii;
    return h;
}

TEST_F(PerfMeasureSetTest, DurationHistogram)
{
    auto set = MakeSet({"lat"});
    set->EnableHistogram(0, AsciiHistogram(4, 4, 0, 4000));
    for (std::int64_t value : {500, 1500, 1999, 3000, 5000})
        set->AddMeasure(0, value);
    const auto& counters = set->GetHistogramCounters(0);
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[1], 2);
    EXPECT_EQ(counters[3], 1);
    EXPECT_EQ(counters[PerfMeasureSet::kAboveRange], 1);
    // The largest bin is 2 with height 4: two rows of one value each.
    const std::string expected = "lat| Avg: 2us, Min: 0us, Max: 5us, N: 5.\n"
                                 "lat:\n"
                                 "  2|    |      |\n"
                                 "   |  | |   | ||\n"
                                 "us | 0 1 2 3 4 |\n";
    bool printed = false;
    EXPECT_EQ(ReportOf(*set, 3, false, &printed), expected);
    EXPECT_TRUE(printed);
}

TEST_F(PerfMeasureSetTest, HistogramCellsShowFractionsOfARow)
{
    auto set = MakeSet({"x"});
    set->EnableHistogram(0, AsciiHistogram(2, 2, 0, 20));
    for (int i = 0; i < 20; ++i)
        set->AddMeasure(0, 1); // bin 0: 20 values, 10 per row
    set->AddMeasure(0, 15);    // bin 1: 1 value, raised to the first glyph in the bottom row
    for (int i = 0; i < 5; ++i)
        set->AddMeasure(0, -1); // below: 5 values, half a row
    const std::string report = ReportOf(*set, 1);
    EXPECT_NE(report.find("x:\n"
                          " 20|  |    |\n"
                          "   |: | _  |\n"
                          "us | 0 0 0 |\n"),
              std::string::npos)
        << report;
}

TEST_F(PerfMeasureSetTest, RatioHistogramLabels)
{
    auto set = MakeSet({"r"});
    set->SetReferenceDuration(0, 100);
    PerfHistogramSettings h = AsciiHistogram(2, 1, 0, 0);
    h.mRatioLow = 0.0f;
    h.mRatioHigh = 2.0f;
    set->EnableHistogram(0, h);
    set->AddMeasure(0, 50);
    set->AddMeasure(0, 150);
    set->AddMeasure(0, 250);
    const auto& counters = set->GetHistogramCounters(0);
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(counters[PerfMeasureSet::kAboveRange], 1);
    const std::string report = ReportOf(*set, 1);
    EXPECT_NE(report.find(" 1|    ||| ||| ||||\n"
                          "% |   0  100 200  |\n"),
              std::string::npos)
        << report;
}

TEST_F(PerfMeasureSetTest, HistogramRangesAreOrdered)
{
    auto set = MakeSet({"a"});
    PerfHistogramSettings h;
    h.mDurationLow = 2'000'000;
    h.mDurationHigh = 1'000'000;
    h.mRatioLow = 3.0f;
    h.mRatioHigh = 1.0f;
    set->EnableHistogram(0, h);
    EXPECT_EQ(set->GetHistogramSettings().mDurationLow, 1'000'000);
    EXPECT_EQ(set->GetHistogramSettings().mDurationHigh, 2'000'000);
    EXPECT_EQ(set->GetHistogramSettings().mRatioLow, 1.0f);
    EXPECT_EQ(set->GetHistogramSettings().mRatioHigh, 3.0f);
    h.mRatioLow = h.mRatioHigh = 0.5f;
    set->EnableHistogram(0, h);
    EXPECT_EQ(set->GetHistogramSettings().mRatioHigh, 1.5f);
}

// Bars outside 1..20 and heights below 1 would write past the counters or
// divide by zero: they are held to the nearest valid value.
TEST_F(PerfMeasureSetTest, HistogramShapeIsClamped)
{
    struct Case {
        std::int32_t bars;
        std::int32_t height;
        std::int32_t expectedBars;
        std::int32_t expectedHeight;
    };
    for (const Case& c : {Case{50, 0, 20, 1}, Case{0, -4, 1, 1}, Case{-3, 3, 1, 3}, Case{20, 1, 20, 1}}) {
        auto set = MakeSet({"a"});
        set->EnableHistogram(0, AsciiHistogram(c.bars, c.height, 0, 1000));
        EXPECT_EQ(set->GetHistogramSettings().mNbBars, c.expectedBars);
        EXPECT_EQ(set->GetHistogramSettings().mHeight, c.expectedHeight);
        for (std::int64_t value = 0; value < 1000; value += 7)
            set->AddMeasure(0, value);
        const std::string report = ReportOf(*set, 1);
        // One cell per bar plus the two out-of-range cells on each histogram row.
        const std::size_t rowStart = report.find('|', report.find("a:\n"));
        const std::size_t rowEnd = report.find('\n', rowStart);
        EXPECT_EQ(rowEnd - rowStart, static_cast<std::size_t>(1 + 2 * (c.expectedBars + 2))) << report;
    }
}

TEST_F(PerfMeasureSetTest, BlockGlyphsAreUtf8)
{
    auto set = MakeSet({"a"});
    PerfHistogramSettings h = AsciiHistogram(1, 1, 0, 10);
    h.mGlyphSet = PerfHistogramSettings::kFillBlock;
    set->EnableHistogram(0, h);
    set->AddMeasure(0, 1);
    EXPECT_NE(ReportOf(*set, 1).find("\u2588"), std::string::npos);
    h.mGlyphSet = PerfHistogramSettings::kShaded;
    set->EnableHistogram(0, h);
    set->AddMeasure(0, 1);
    EXPECT_NE(ReportOf(*set, 1).find("\u2588"), std::string::npos);
}

TEST_F(PerfMeasureSetTest, HistogramOfAnotherMeasureIgnoresThisOne)
{
    auto set = MakeSet({"a", "b"});
    set->EnableHistogram(1, AsciiHistogram(2, 2, 0, 10));
    set->AddMeasure(0, 5);
    bool printed = true;
    // Lines were printed, but with a histogram enabled the set counts as
    // having printed only when its histogram was.
    EXPECT_EQ(ReportOf(*set, 1, false, &printed), "a| Avg: 0us, Min: 0us, Max: 0us, N: 1.\n");
    EXPECT_FALSE(printed);
}

} // namespace

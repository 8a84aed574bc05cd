#include "basictools/PerfLoggerSettings.h"

#include "PerfLoggerTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using Velbrin::PerfHistogramSettings;
using Velbrin::PerfLoggerSettings;
using Velbrin::Testing::ScopedPerfEnvironment;
using PerfEnv = std::map<std::string, std::string>;

namespace {

PerfLoggerSettings::KeyValues Read(const std::string& text)
{
    std::istringstream in(text);
    return PerfLoggerSettings::ReadConfiguration(in);
}

PerfLoggerSettings ApplyQuietly(const PerfLoggerSettings::KeyValues& file, std::string* errors = nullptr)
{
    std::ostringstream out;
    PerfLoggerSettings s = PerfLoggerSettings::Apply(file, out);
    if (errors)
        *errors = out.str();
    return s;
}

TEST(PerfLoggerSettings, ReadsThePerfKeysOfTheConfigurationFile)
{
    const auto values = Read("# log settings\n"
                             "internal debug\n"
                             "PERF_LOGGER 1 # switched on\n"
                             "PERF_HISTO   \"slot mixer\" trailing\n"
                             "PERF_HISTO_MIN\t50%/comment\n"
                             "PERF_HISTO_MAX \"unterminated value\n"
                             "#PERF_HISTO_HEIGHT 9\n"
                             "//PERF_HISTO_NB_BARS 9\n"
                             "PERF 7\n"
                             "PERF_LOGGER_COLOR\n"
                             "PERF_HISTO_CHARSET Ascii\r\n"
                             "PERF_LOGGER 0\n");
    const PerfLoggerSettings::KeyValues expected = {{"PERF_LOGGER", "0"},
                                                    {"PERF_HISTO", "slot mixer"},
                                                    {"PERF_HISTO_MIN", "50%"},
                                                    {"PERF_HISTO_MAX", "unterminated value"},
                                                    {"PERF_LOGGER_COLOR", ""},
                                                    {"PERF_HISTO_CHARSET", "Ascii"}};
    EXPECT_EQ(values, expected);
    EXPECT_TRUE(Read("").empty());
}

TEST(PerfLoggerSettings, DefaultsWithoutFileOrEnvironment)
{
    const ScopedPerfEnvironment env;
    std::string errors;
    const PerfLoggerSettings s = ApplyQuietly({}, &errors);
    EXPECT_FALSE(s.mEnabled);
    EXPECT_TRUE(s.mColours);
    EXPECT_TRUE(s.mHistogramMeasure.empty());
    EXPECT_EQ(s.mHistogram.mNbBars, 10);
    EXPECT_EQ(s.mHistogram.mHeight, 4);
    EXPECT_EQ(s.mHistogram.mDurationLow, 0);
    EXPECT_EQ(s.mHistogram.mDurationHigh, 1'000'000);
    EXPECT_EQ(s.mHistogram.mRatioLow, 0.0f);
    EXPECT_EQ(s.mHistogram.mRatioHigh, 100.0f);
    EXPECT_EQ(s.mHistogram.mGlyphSet, PerfHistogramSettings::kFillBlock);
    EXPECT_TRUE(errors.empty());
}

TEST(PerfLoggerSettings, EnabledOnlyByExactlyOne)
{
    for (const auto& [value, enabled] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"true", false}, {"01", false}, {"", false}, {"yes", false}}) {
        const ScopedPerfEnvironment env;
        EXPECT_EQ(ApplyQuietly({{"PERF_LOGGER", value}}).mEnabled, enabled) << value;
    }
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_LOGGER", "1"}});
    EXPECT_TRUE(ApplyQuietly({{"PERF_LOGGER", "0"}}).mEnabled); // the environment wins
}

TEST(PerfLoggerSettings, ColoursOffOnlyByZero)
{
    const ScopedPerfEnvironment env;
    EXPECT_FALSE(ApplyQuietly({{"PERF_LOGGER_COLOR", "0"}}).mColours);
    EXPECT_TRUE(ApplyQuietly({{"PERF_LOGGER_COLOR", "no"}}).mColours);
    EXPECT_TRUE(ApplyQuietly({{"PERF_LOGGER_COLOR", ""}}).mColours);
}

TEST(PerfLoggerSettings, EmptyEnvironmentVariableSwitchesTheHistogramOff)
{
    const ScopedPerfEnvironment env(PerfEnv{{"PERF_HISTO", ""}});
    const PerfLoggerSettings s = ApplyQuietly({{"PERF_HISTO", "mix"}, {"PERF_HISTO_NB_BARS", "3"}});
    EXPECT_TRUE(s.mHistogramMeasure.empty());
    EXPECT_EQ(s.mHistogram.mNbBars, 10);
}

TEST(PerfLoggerSettings, HistogramShape)
{
    const ScopedPerfEnvironment env;
    const PerfLoggerSettings::KeyValues base = {
        {"PERF_HISTO", "mix"}, {"PERF_HISTO_MIN", "0us"}, {"PERF_HISTO_MAX", "200us"}};
    auto with = [&](const std::string& key, const std::string& value) {
        auto file = base;
        file[key] = value;
        return file;
    };
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_HEIGHT", "8")).mHistogram.mHeight, 8);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_HEIGHT", "abc")).mHistogram.mHeight, 0);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_HEIGHT", "-3x")).mHistogram.mHeight, -3);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_HEIGHT", "")).mHistogram.mHeight, 4);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_NB_BARS", "25")).mHistogram.mNbBars, 25);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_NB_BARS", "+7")).mHistogram.mNbBars, 7);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_CHARSET", "FillBlock")).mHistogram.mGlyphSet, 0);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_CHARSET", "Shaded")).mHistogram.mGlyphSet, 1);
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_CHARSET", "Ascii")).mHistogram.mGlyphSet, 2);
    std::string errors;
    EXPECT_EQ(ApplyQuietly(with("PERF_HISTO_CHARSET", "ascii"), &errors).mHistogram.mGlyphSet, 0);
    EXPECT_EQ(errors, "PerfLogger error: unknown PERF_HISTO_CHARSET : ascii\n");
    const PerfLoggerSettings s = ApplyQuietly(base, &errors);
    EXPECT_EQ(s.mHistogramMeasure, "mix");
    EXPECT_EQ(s.mHistogram.mDurationLow, 0);
    EXPECT_EQ(s.mHistogram.mDurationHigh, 200'000);
    EXPECT_TRUE(errors.empty());
}

TEST(PerfLoggerSettings, HistogramRanges)
{
    const ScopedPerfEnvironment env;
    struct Case {
        std::string min;
        std::string max;
        std::int64_t durationLow;
        std::int64_t durationHigh;
        float ratioLow;
        float ratioHigh;
        std::string errors;
    };
    const std::string sameUnit = "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n";
    const std::string units =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.\n";
    const std::vector<Case> cases = {
        {"50%", "2ms", 0, 1'000'000, 0.5f, 1.0f, sameUnit},
        {"10%", "150%", 0, 1'000'000, 0.1f, 1.5f, ""},
        {"2ms", "1ms", 2'000'000, 1'000'000, 0.0f, 100.0f, ""},
        {"1.5ms", "3s", 1'000'000, 3'000'000'000, 0.0f, 100.0f, ""},
        {"250ns", "7us", 250, 7'000, 0.0f, 100.0f, ""},
        {"1e30s", "1ms", 0, 1'000'000, 0.0f, 100.0f,
         "PerfLogger error: 1e+30s is too big for a measure duration.\n"},
        {"1ms", "10000000000s", 1'000'000, 1'000'000, 0.0f, 100.0f,
         "PerfLogger error: 1e+10s is too big for a measure duration.\n"},
        {"1ks", "2ms", 0, 2'000'000, 0.0f, 100.0f, units},
        {"1ms", "50%", 1'000'000, 1'000'000, 0.0f, 100.0f, units},
        {"", "2ms", 0, 1'000'000, 0.0f, 1.0f,
         "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n"},
    };
    for (const Case& c : cases) {
        std::string errors;
        const PerfLoggerSettings s =
            ApplyQuietly({{"PERF_HISTO", "m"}, {"PERF_HISTO_MIN", c.min}, {"PERF_HISTO_MAX", c.max}}, &errors);
        EXPECT_EQ(s.mHistogram.mDurationLow, c.durationLow) << c.min << " " << c.max;
        EXPECT_EQ(s.mHistogram.mDurationHigh, c.durationHigh) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(s.mHistogram.mRatioLow, c.ratioLow) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(s.mHistogram.mRatioHigh, c.ratioHigh) << c.min << " " << c.max;
        EXPECT_EQ(errors, c.errors) << c.min << " " << c.max;
    }
}

TEST(PerfLoggerSettings, DurationConversion)
{
    std::ostringstream errors;
    EXPECT_EQ(PerfLoggerSettings::DurationToNanoseconds(3.9, "ns", errors), 3);
    EXPECT_EQ(PerfLoggerSettings::DurationToNanoseconds(9.0, "s", errors), 9'000'000'000);
    EXPECT_EQ(PerfLoggerSettings::DurationToNanoseconds(-2.0, "us", errors), -2'000);
    EXPECT_EQ(PerfLoggerSettings::DurationToNanoseconds(9.2e18, "ns", errors), 9'200'000'000'000'000'000);
    EXPECT_TRUE(errors.str().empty());
    EXPECT_FALSE(PerfLoggerSettings::DurationToNanoseconds(1e19, "ns", errors));
    EXPECT_FALSE(PerfLoggerSettings::DurationToNanoseconds(-1e30, "s", errors));
    EXPECT_FALSE(PerfLoggerSettings::DurationToNanoseconds(1.0, "", errors));
    EXPECT_EQ(errors.str(), "PerfLogger error: 1e+19ns is too big for a measure duration.\n"
                            "PerfLogger error: -1e+30s is too big for a measure duration.\n"
                            "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, "
                            "ns, us, ms, s.\n");
}

} // namespace

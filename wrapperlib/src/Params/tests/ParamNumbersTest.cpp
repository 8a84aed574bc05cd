#include "basictools/NumberText.h"
#include "wrapperlib/src/Params/ParamNumbers.h"

#include "basictools/StringHelpers.h"

#include "ParamsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace Velbrin::WrapperLib {
namespace {

TEST(ParamNumbersTest, FormatParamValue)
{
    struct Case {
        float value;
        int precision;
        const char* text;
    };
    for (const Case c : {Case{0.0001f, -1, "0.00"}, Case{0.5f, -1, "0.500"}, Case{5.125f, -1, "5.13"},
                         Case{12.34f, -1, "12.3"}, Case{99.96f, -1, "100.0"}, Case{150.6f, -1, "151"},
                         Case{-0.00001f, 3, "0.000"}, Case{-2.5f, 0, "-3"}, Case{2.5f, 0, "3"},
                         Case{-7.25f, -1, "-7.25"}, Case{1234.5f, 2, "1234.50"}}) {
        EXPECT_EQ(FormatParamValue(c.value, c.precision), c.text) << c.value << " " << c.precision;
    }
}

TEST(ParamNumbersTest, FormatParamValueIsAtMost63Characters)
{
    EXPECT_EQ(FormatParamValue(3.0e38f, 0).size(), 39u);
    EXPECT_LE(FormatParamValue(3.0e38f, 30).size(), 63u);
}

TEST(ParamNumbersTest, FormatRangeValueModes)
{
    PotardRange range;
    range.SetPrecision(1);
    range.SetPrecisionFineTune(3);
    EXPECT_EQ(FormatRangeValue(range, 2.5f, 0), "2.5");
    EXPECT_EQ(FormatRangeValue(range, 2.5f, 1), "2.500");
    EXPECT_EQ(FormatRangeValue(range, 2.5f, 2), "2.5");   // zeros removed
    EXPECT_EQ(FormatRangeValue(range, 2.513f, 2), "2.513");
    range.SetPrecision(0);
    EXPECT_EQ(FormatRangeValue(range, 1.1f, 2), "1.100"); // "100" is not all zeros
    range.SetPrecisionFineTune(2);
    EXPECT_EQ(FormatRangeValue(range, 3.0f, 2), "3");     // "3." loses its point
    range.SetPrecision(3);
    EXPECT_EQ(FormatRangeValue(range, 3.0f, 2), "3.000"); // coarse not smaller: coarse
    range.SetPrecision(-1);
    range.SetPrecisionFineTune(-1);
    EXPECT_EQ(FormatRangeValue(range, 0.5f, 2), "0.500");
}

TEST(ParamNumbersTest, InterpolateCurve)
{
    EXPECT_FLOAT_EQ(InterpolateCurve(1, 2, 1, 4, 7, 5), 3.0f);
    EXPECT_FLOAT_EQ(InterpolateCurve(0, 0, 2, 4, 1, 0), 2.0f);
    for (float x : {0.0f, 0.3f, 1.0f}) {
        EXPECT_EQ(InterpolateCurve(0, 0.2f, 1, 0.8f, x, 1000), 0.2f);
        EXPECT_EQ(InterpolateCurve(0, 0.2f, 1, 0.8f, x, -1000), 0.8f);
    }
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.25f, -2), 0.4551f, 1e-4);
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.5f, -2), 0.7311f, 1e-4);
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.75f, -2), 0.8985f, 1e-4);
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.25f, 2), 0.1015f, 1e-4);
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.5f, 2), 0.2689f, 1e-4);
    EXPECT_NEAR(InterpolateCurve(0, 0, 1, 1, 0.75f, 2), 0.5449f, 1e-4);
    EXPECT_EQ(InterpolateCurve(0, 0, 1, 1, 3.0f, -2), 1.0f); // clamped to the segment
    EXPECT_EQ(InterpolateCurve(0, 0, 1, 1, -3.0f, 2), 0.0f);
}

TEST(ParamNumbersTest, NormalisedConversions)
{
    EXPECT_EQ(NormalizedToIntRange(0.5f, 0, 127), 64);
    EXPECT_EQ(NormalizedToIntRange(0.0f, -10, 10), -10);
    EXPECT_EQ(NormalizedToIntRange(0.25f, -10, 0), -8); // -7.5 rounds away from zero
    EXPECT_EQ(NormalizedToIndex(1.0f, 4), 3);
    EXPECT_EQ(NormalizedToIndex(0.25f, 4), 1);
    EXPECT_EQ(NormalizedToIndex(0.7f, 0), 0);
    EXPECT_EQ(NormalizedToIndex(-0.5f, 4), 0);
    EXPECT_EQ(NormalizedToIndex(1e12f, 4), 0); // out of the 32-bit range: smallest int, limited
    EXPECT_EQ(NormalizedToIndex(std::numeric_limits<float>::quiet_NaN(), 4), 0);
    EXPECT_FLOAT_EQ(IndexToNormalized(2, 5), 0.5f);
    EXPECT_EQ(IndexToNormalized(0, 1), 0.0f);
}

// A process locale with a decimal comma must not reach stored or shown texts.
TEST(ParamNumbersTest, TextsIgnoreTheProcessLocale)
{
    const Testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.IsActive()) << "localedef could not build de_DE.UTF-8";
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5"); // the C library now writes commas
    EXPECT_EQ(FormatParamValue(0.5f, 3), "0.500");
    EXPECT_EQ(FormatFixed(0.25, 6), "0.250000");
    EXPECT_EQ(FormatGeneral6(1000000.0), "1e+06");
    EXPECT_EQ(FormatGeneral6(0.25), "0.25");
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("1.5abc"), 1.5);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("  -2.25"), -2.25);
    EXPECT_EQ(ParseLeadingDouble("x"), 0.0);
    EXPECT_EQ(ParseWholeDouble("3.0"), 3.0);
    EXPECT_FALSE(ParseWholeDouble("3.0x"));
    EXPECT_FALSE(ParseWholeDouble(" 3"));
}

TEST(ParamNumbersTest, IntegerReaders)
{
    EXPECT_EQ(ParseDecimalInt(" 42x"), 42);
    EXPECT_THROW(
        {
            try {
                ParseDecimalInt("x");
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "invalid stoi argument");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_THROW(
        {
            try {
                ParseDecimalInt("99999999999");
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "stoi argument out of range");
                throw;
            }
        },
        std::out_of_range);
    EXPECT_EQ(ParseLeadingInt("256"), 256);
    EXPECT_EQ(ParseLeadingInt("-1"), -1);
    EXPECT_EQ(ParseLeadingInt("abc"), 0);
}

} // namespace
} // namespace Velbrin::WrapperLib

// Numbers in description and configuration texts always use the decimal point,
// even when the host has switched the process's numeric locale to a comma.
#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/PerfLoggerSettings.h"
#include "basictools/StringHelpers.h"
#include "basictools/XMLUtils.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include "PerfLoggerTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Velbrin;
using Velbrin::Testing::ScopedCommaLocale;

namespace {

class ClassicNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mLocale.IsActive())
            GTEST_SKIP() << "no locale with a decimal comma can be set here";
    }

    Testing::ScopedPerfEnvironment mPerfEnvironment;
    ScopedCommaLocale mLocale;
};

} // namespace

TEST_F(ClassicNumbersTest, ParsersReadTheDecimalPoint)
{
    struct Case {
        const char* text;
        double value;
        std::size_t consumed;
    };
    const Case cases[] = {{"1.5", 1.5, 3}, {" -0.25ms", -0.25, 6}, {"2,5", 2.0, 1}, {"x", 0.0, 0}};
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(ParseDoublePrefix(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.consumed) << c.text;
        EXPECT_EQ(ParseFloatPrefix(c.text, &end), static_cast<float>(c.value)) << c.text;
    }
    EXPECT_EQ(FormatFixed(2.5, 6), "2.500000");
    EXPECT_EQ(FormatFixed(-1.0f, 6), "-1.000000");
}

TEST_F(ClassicNumbersTest, MappingTextForms)
{
    using namespace MappingTools;
    EXPECT_EQ(ParsePotardMapping("X(1.5)").Get().GetParam1(), 1.5f);
    const PotardMappingVariant centred = ParsePotardMapping("BipolarVariableCenterInvPow(3,0.25)");
    EXPECT_EQ(centred.Get().GetParam1(), 3.0f);
    EXPECT_EQ(centred.Get().GetParam2(), 0.25f);
    EXPECT_EQ(ParsePotardMapping("StToFreq(27.5,121)").Get().GetParam1(), 27.5f);
}

TEST_F(ClassicNumbersTest, PerformanceHistogramRanges)
{
    std::ostringstream errors;
    PerfLoggerSettings s = PerfLoggerSettings::Apply(
        {{"PERF_HISTO", "m"}, {"PERF_HISTO_MIN", "1.5ms"}, {"PERF_HISTO_MAX", "2.5ms"}}, errors);
    EXPECT_EQ(s.mHistogram.mDurationLow, 1'000'000);
    EXPECT_EQ(s.mHistogram.mDurationHigh, 2'000'000);
    s = PerfLoggerSettings::Apply({{"PERF_HISTO", "m"}, {"PERF_HISTO_MIN", "12.5%"}, {"PERF_HISTO_MAX", "50%"}},
                                  errors);
    EXPECT_FLOAT_EQ(s.mHistogram.mRatioLow, 0.125f);
    EXPECT_FLOAT_EQ(s.mHistogram.mRatioHigh, 0.5f);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ClassicNumbersTest, TooBigMessageOfTheFloatReaders)
{
    const auto parsed = ParseXMLString(R"(<knob half="1.5"/>)");
    const ArithmeticConstants constants;
    try {
        XMLUtils::GetFloatAttributeWithMax("half", parsed->GetRootNode(), nullptr, 0.0f, constants, 1.0f);
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("attribute half too big: 1.500000 (max 1.000000)", 0), 0u) << e.what();
    }
}

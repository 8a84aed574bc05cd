#include "basictools/math/mapping/PotardMappingUtils.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Velbrin::MappingTools;

namespace {

std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Velbrin::CException& e) {
        return e.what();
    }
    return "no error";
}

// CException texts end with the throw site, "(file:line)".
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

TEST(PotardMappingUtils, TypesBuildTheirMappingsInTheirHolderKinds)
{
    struct Case {
        unsigned type;
        float p1;
        float p2;
        int kind;
        float param1;
        float param2;
    };
    const std::vector<Case> cases = {
        {0, 2, 0.25f, 1, 0, 0},    {1, 2, 0.25f, 1, 0, 0},      {2, 2, 0.25f, 3, 2, 0},
        {3, 2, 0.25f, 4, 2, 0},    {4, 2, 0.25f, 5, 2, 0},      {5, 2, 0.25f, 6, 2, 0},
        {6, 2, 0.25f, 7, 2, 0},    {7, 2, 0.25f, 8, 2, 0.25f},  {8, 2, 0.25f, 5, 4.429489f, 0},
        {9, 2, 0.25f, 9, 0, 0},    {10, 2, 0.25f, 10, 0, 0},    {11, 2, 0.25f, 11, 0, 0},
        {12, 2, 0.25f, 12, 2, 0},  {13, 2, 0.25f, 2, 0, 0},     {14, 2, 0.25f, 13, 2, 0},
        {15, 2, 8, 14, 2, 8},      {16, 2, 13, 15, 2, 13}};
    for (const Case& c : cases) {
        const PotardMappingVariant v = CreatePotardMapping(c.type, c.p1, c.p2);
        EXPECT_EQ(v.GetKind(), c.kind) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.Get().GetParam1(), c.param1) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.Get().GetParam2(), c.param2) << "type " << c.type;
    }
}

TEST(PotardMappingUtils, ExponentialTypesScaleTheirCurveToEndAtOne)
{
    for (unsigned type : {4u, 5u}) {
        const PotardMappingVariant v = CreatePotardMapping(type, 3.0f, 0.5f);
        EXPECT_NEAR(v.Get().Map(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(v.Get().Map(1.0f), 1.0f, 1e-6f);
    }
    const PotardMappingVariant potA = CreatePotardMapping(8, 99.0f, 99.0f);
    EXPECT_NEAR(potA.Get().Map(0.5f), 0.0984f, 1e-4f);
    EXPECT_NEAR(potA.Get().Map(1.0f), 1.0f, 1e-5f);
}

TEST(PotardMappingUtils, StToFreqTakesItsSpanAsTheSecondParameterLessOne)
{
    const PotardMappingVariant v = CreatePotardMapping(16, 20.0f, 121.0f);
    EXPECT_FLOAT_EQ(v.Get().Map(0.0f), 20.0f);
    EXPECT_FLOAT_EQ(v.Get().Map(1.0f), 20480.0f);
    EXPECT_FLOAT_EQ(v.Get().GetParam2(), 121.0f);
    EXPECT_TRUE(v.Get().IsRawValue());
}

TEST(PotardMappingUtils, CreateRefusesUnknownTypesAndBadInverseRanges)
{
    EXPECT_TRUE(StartsWith(ErrorOf([] { CreatePotardMapping(17, 1, 1); }), "Potard Mapping not found.("));
    EXPECT_TRUE(StartsWith(ErrorOf([] { CreatePotardMapping(15, -1, 1); }),
                           "Inverse Mapping range should not cross 0 value"));
    EXPECT_TRUE(StartsWith(ErrorOf([] { CreatePotardMapping(15, 5, 1); }), "Max value must be bigger than min value"));
}

struct ParseCase {
    std::string text;
    int kind;
    float param1;
    float param2;
};

class ParseValid : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValid, ReadsNameAndParameters)
{
    const ParseCase& c = GetParam();
    const PotardMappingVariant v = ParsePotardMapping(c.text);
    EXPECT_EQ(v.GetKind(), c.kind) << c.text;
    EXPECT_FLOAT_EQ(v.Get().GetParam1(), c.param1) << c.text;
    EXPECT_FLOAT_EQ(v.Get().GetParam2(), c.param2) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseValid,
    ::testing::Values(ParseCase{"X(2)", 3, 2, 0}, ParseCase{"X", 3, 1, 0}, ParseCase{"InvX(1.5)", 4, 1.5f, 0},
                      ParseCase{"BipolarVariableCenterInvPow(3,0.25)", 8, 3, 0.25f},
                      ParseCase{"BipolarVariableCenterInvPow(3)", 8, 3, 0.5f},
                      ParseCase{"BipolarVariableCenterInvPow", 8, 1, 0.5f}, ParseCase{"PotA(7)", 5, 4.429489f, 0},
                      ParseCase{"PotA", 5, 4.429489f, 0}, ParseCase{"VuMeter(x)", 11, 0, 0},
                      ParseCase{"EnveloppeTime(", 9, 0, 0}, ParseCase{"MixerTime", 10, 0, 0},
                      ParseCase{"linear", 1, 0, 0}, ParseCase{"reverse", 2, 0, 0}, ParseCase{"Exp(3)", 5, 3, 0},
                      ParseCase{"BipolarExp(2)", 6, 2, 0}, ParseCase{"BipolarX(2.5)", 7, 2.5f, 0},
                      ParseCase{"Harmonic(4)", 12, 4, 0}, ParseCase{"PiecewiseLinear(0.3)", 13, 0.3f, 0},
                      ParseCase{"Inverse(1,10)", 14, 1, 10}, ParseCase{"StToFreq(20,121)", 15, 20, 121},
                      // Leading blanks are skipped and reading stops at what cannot continue a number.
                      ParseCase{"X( 2.5abc)", 3, 2.5f, 0}, ParseCase{"X(1e1)", 3, 10, 0},
                      // The closing parenthesis is not checked: the last character is dropped.
                      ParseCase{"X(25", 3, 2, 0}, ParseCase{"Inverse(1,2,10)", 14, 1, 10}));

TEST(PotardMappingUtils, ParseErrors)
{
    const std::string notWellFormed = " - Expected: Type(Order,Center), where order is a float and type can be "
                                      "X,InvX,Exp,BipolarExp,BipolarX(";
    struct Case {
        std::string text;
        std::string expectedPrefix;
    };
    const std::vector<Case> cases = {
        {"linear()", "Not well formed mapping tag linear()" + notWellFormed},
        {"Exp(2,)", "Not well formed mapping tag Exp(2,)" + notWellFormed},
        {"Foo(a)", "Not well formed mapping tag Foo(a)" + notWellFormed},
        {"X(1e99)", "Not well formed mapping tag X(1e99)" + notWellFormed},
        {"X(", "Not well formed mapping tag X(" + notWellFormed},
        {"Foo(1)", "Potard Mapping not found Foo(1)("},
        {"Foo", "Potard Mapping not found Foo("},
        {"x(2)", "Potard Mapping not found x(2)("},
        {" X(2)", "Potard Mapping not found  X(2)("},
        {"Linear", "Potard Mapping not found Linear("},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf([&] { ParsePotardMapping(c.text); });
        EXPECT_TRUE(StartsWith(error, c.expectedPrefix)) << c.text << " gave: " << error;
    }
}

TEST(PotardMappingUtils, NamesOfTypes)
{
    EXPECT_EQ(GetPotardMappingName(2), "X");
    EXPECT_EQ(GetPotardMappingName(8), "PotA");
    EXPECT_EQ(GetPotardMappingName(16), "StToFreq");
    EXPECT_EQ(GetPotardMappingName(0), "");
    EXPECT_EQ(GetPotardMappingName(40), "");
    for (unsigned type = 1; type <= kPotardMappingLastType; ++type) {
        if (type == kPotardMappingInverse)
            continue; // its default parameters (1, 0.5) are not a valid range
        EXPECT_EQ(ParsePotardMapping(GetPotardMappingName(type)).GetKind(), CreatePotardMapping(type, 1, 1.5f).GetKind())
            << type;
    }
}

} // namespace

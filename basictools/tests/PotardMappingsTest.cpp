#include "basictools/math/mapping/PotardMappings.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Velbrin::MappingTools;

namespace {

struct MapCase {
    std::string name;
    std::function<float(float)> convert;
    float input;
    float expected;
};

std::ostream& operator<<(std::ostream& os, const MapCase& c)
{
    return os << c.name << "(" << c.input << ")";
}

template <class M>
std::function<float(float)> MapOf(M mapping)
{
    return [mapping](float x) { return mapping.Map(x); };
}

template <class M>
std::function<float(float)> UnmapOf(M mapping)
{
    return [mapping](float y) { return mapping.Unmap(y); };
}

const ExponentialPotardMapping kExp2(2.0f, ExponentialPotardMapping::ScaleForSteepness(2.0f));
const ExponentialPotardMapping kPotA(4.429489f, 0.012064393f);

class MappingValues : public ::testing::TestWithParam<MapCase> {};

TEST_P(MappingValues, GivesTheValueOfTheCurve)
{
    const MapCase& c = GetParam();
    EXPECT_NEAR(c.convert(c.input), c.expected, 1e-6f * std::max(1.0f, std::fabs(c.expected))) << c;
}

const float kEnv05 = 0.037835404f;

INSTANTIATE_TEST_SUITE_P(
    Curves, MappingValues,
    ::testing::Values(
        MapCase{"Linear", MapOf(LinearPotardMapping()), 0.3f, 0.3f},
        MapCase{"Reverse", MapOf(ReversePotardMapping()), 0.25f, 0.75f},
        MapCase{"ReverseUnmap", UnmapOf(ReversePotardMapping()), 0.25f, 0.75f},
        MapCase{"X2", MapOf(PolynomialPotardMapping(2.0f)), 0.5f, 0.25f},
        MapCase{"X2Unmap", UnmapOf(PolynomialPotardMapping(2.0f)), 0.25f, 0.5f},
        MapCase{"InvX2", MapOf(InvPolynomialPotardMapping(2.0f)), 0.5f, 0.75f},
        MapCase{"InvX2Unmap", UnmapOf(InvPolynomialPotardMapping(2.0f)), 0.75f, 0.5f},
        MapCase{"Exp2At0", MapOf(kExp2), 0.0f, 0.0f},
        MapCase{"Exp2At1", MapOf(kExp2), 1.0f, 1.0f},
        MapCase{"PotAAtHalf", MapOf(kPotA), 0.5f, 0.0984342f},
        MapCase{"BipolarX2At0", MapOf(BipolarPolynomialPotardMapping(2.0f)), 0.0f, 0.0f},
        MapCase{"BipolarX2AtQuarter", MapOf(BipolarPolynomialPotardMapping(2.0f)), 0.25f, 0.375f},
        MapCase{"BipolarX2AtHalf", MapOf(BipolarPolynomialPotardMapping(2.0f)), 0.5f, 0.5f},
        MapCase{"BipolarX2At3Quarters", MapOf(BipolarPolynomialPotardMapping(2.0f)), 0.75f, 0.625f},
        MapCase{"BipolarX2At1", MapOf(BipolarPolynomialPotardMapping(2.0f)), 1.0f, 1.0f},
        MapCase{"BipolarX2.5AtQuarter", MapOf(BipolarPolynomialPotardMapping(2.5f)), 0.25f,
                0.5f - 0.5f * std::pow(0.5f, 2.5f)},
        MapCase{"BipolarX2.5At3Quarters", MapOf(BipolarPolynomialPotardMapping(2.5f)), 0.75f,
                0.5f + 0.5f * std::pow(0.5f, 2.5f)},
        MapCase{"CenterInvPowAtCenter", MapOf(BipolarVariableCenterInvPowPotardMapping(2.0f, 0.25f)), 0.25f, 0.25f},
        MapCase{"CenterInvPowBelow", MapOf(BipolarVariableCenterInvPowPotardMapping(2.0f, 0.25f)), 0.125f, 0.0625f},
        MapCase{"CenterInvPowAt1", MapOf(BipolarVariableCenterInvPowPotardMapping(2.0f, 0.25f)), 1.0f, 1.0f},
        MapCase{"CenterInvPowUnmap", UnmapOf(BipolarVariableCenterInvPowPotardMapping(2.0f, 0.25f)), 0.0625f,
                0.125f},
        MapCase{"BipolarExpAtHalf", MapOf(BipolarExpPotardMapping(3.0f, ExponentialPotardMapping::ScaleForSteepness(3.0f))),
                0.5f, 0.5f},
        MapCase{"BipolarExpAt1", MapOf(BipolarExpPotardMapping(3.0f, ExponentialPotardMapping::ScaleForSteepness(3.0f))),
                1.0f, 1.0f},
        MapCase{"BipolarExpAt0", MapOf(BipolarExpPotardMapping(3.0f, ExponentialPotardMapping::ScaleForSteepness(3.0f))),
                0.0f, 0.0f},
        MapCase{"EnvAtFirstStep", MapOf(EnveloppeTimeMapping()), 0.05f, 0.00027507564f},
        MapCase{"EnvAtHalf", MapOf(EnveloppeTimeMapping()), 0.5f, kEnv05},
        MapCase{"EnvAbove1", MapOf(EnveloppeTimeMapping()), 1.5f, 1.0f},
        MapCase{"EnvBelow0", MapOf(EnveloppeTimeMapping()), -0.5f, 0.0f},
        MapCase{"EnvNaN", MapOf(EnveloppeTimeMapping()), NAN, 0.0f},
        MapCase{"EnvUnmapHalf", UnmapOf(EnveloppeTimeMapping()), kEnv05, 0.5f},
        MapCase{"EnvUnmapAbove1", UnmapOf(EnveloppeTimeMapping()), 3.0f, 1.0f},
        MapCase{"EnvUnmapZero", UnmapOf(EnveloppeTimeMapping()), 0.0f, 0.0f},
        MapCase{"MixerAtNinth", MapOf(MixerTimeMapping()), 1.0f / 9.0f, 0.0014065391f},
        MapCase{"MixerAtHalf", MapOf(MixerTimeMapping()), 0.5f, (0.019222703f + 0.03842073f) * 0.5f},
        MapCase{"MixerAt1", MapOf(MixerTimeMapping()), 1.0f, 1.0f},
        MapCase{"MixerBelow0", MapOf(MixerTimeMapping()), -0.1f, 0.0f},
        MapCase{"MixerUnmapAt1", UnmapOf(MixerTimeMapping()), 1.0f, 1.0f},
        MapCase{"MixerUnmapAbove1", UnmapOf(MixerTimeMapping()), 7.0f, 1.0f},
        MapCase{"MixerUnmapNegative", UnmapOf(MixerTimeMapping()), -0.5f, 0.0f},
        MapCase{"MixerUnmapHalf", UnmapOf(MixerTimeMapping()), (0.019222703f + 0.03842073f) * 0.5f, 0.5f},
        MapCase{"VuMeterUnmapFull", UnmapOf(VuMeterMapping()), 0.0f, 0.0f},
        MapCase{"VuMeterUnmapMinus20", UnmapOf(VuMeterMapping()), 1.0f / 3.0f, 0.5f},
        MapCase{"VuMeterUnmapMinus30", UnmapOf(VuMeterMapping()), 0.5f, 0.7f},
        MapCase{"VuMeterUnmapMinus40", UnmapOf(VuMeterMapping()), 2.0f / 3.0f, 0.85f},
        MapCase{"VuMeterUnmapMinus60", UnmapOf(VuMeterMapping()), 1.0f, 0.95f},
        MapCase{"VuMeterUnmapMinus72", UnmapOf(VuMeterMapping()), 1.2f, 1.0f},
        MapCase{"VuMeterMapHalf", MapOf(VuMeterMapping()), 0.5f, 0.0f},
        MapCase{"VuMeterMap1", MapOf(VuMeterMapping()), 1.0f, 1.0f},
        MapCase{"HarmonicAt0", MapOf(HarmonicMapping(4.0f)), 0.0f, 0.25f},
        MapCase{"HarmonicAtHalf", MapOf(HarmonicMapping(4.0f)), 0.5f, 1.0f},
        MapCase{"HarmonicAt1", MapOf(HarmonicMapping(4.0f)), 1.0f, 4.0f},
        MapCase{"HarmonicUnmap2", UnmapOf(HarmonicMapping(4.0f)), 2.0f, 0.5f + 0.5f / 3.0f},
        MapCase{"HarmonicUnmap1", UnmapOf(HarmonicMapping(4.0f)), 1.0f, 0.5f},
        MapCase{"HarmonicUnmapQuarter", UnmapOf(HarmonicMapping(4.0f)), 0.25f, 0.0f},
        MapCase{"PiecewiseAtKnee", MapOf(PiecewiseLinearPotardMapping(0.5f)), 0.75f, 0.5f},
        MapCase{"PiecewiseBelowKnee", MapOf(PiecewiseLinearPotardMapping(0.5f)), 0.375f, 0.25f},
        MapCase{"PiecewiseAt1", MapOf(PiecewiseLinearPotardMapping(0.5f)), 1.0f, 1.0f},
        MapCase{"PiecewiseUnmapAbove", UnmapOf(PiecewiseLinearPotardMapping(0.5f)), 2.0f, 1.0f},
        MapCase{"PiecewiseUnmapBelow", UnmapOf(PiecewiseLinearPotardMapping(0.5f)), -1.0f, 0.0f},
        MapCase{"PiecewiseUnmapQuarter", UnmapOf(PiecewiseLinearPotardMapping(0.5f)), 0.25f, 0.375f},
        MapCase{"InverseAt0", MapOf(InversePotardMapping(1.0f, 10.0f)), 0.0f, 1.0f},
        MapCase{"InverseAt1", MapOf(InversePotardMapping(1.0f, 10.0f)), 1.0f, 0.0f},
        MapCase{"InverseUnmap1", UnmapOf(InversePotardMapping(1.0f, 10.0f)), 1.0f, 0.0f},
        MapCase{"InverseUnmap0", UnmapOf(InversePotardMapping(1.0f, 10.0f)), 0.0f, 1.0f},
        // Halfway in reciprocal space between 1/10 and 1 is 1/0.55.
        MapCase{"InverseAtHalf", MapOf(InversePotardMapping(1.0f, 10.0f)), 0.5f, (1.0f / 0.55f - 1.0f) / 9.0f},
        MapCase{"SemiToneAt0", MapOf(SemiToneToFreqMapping(20.0f, 120.0f)), 0.0f, 20.0f},
        MapCase{"SemiToneAt1", MapOf(SemiToneToFreqMapping(20.0f, 120.0f)), 1.0f, 20480.0f},
        MapCase{"SemiToneUnmap40", UnmapOf(SemiToneToFreqMapping(20.0f, 120.0f)), 40.0f, 0.1f}));

// Every invertible curve returns the position it was given.
TEST(PotardMappings, UnmapInvertsMapAlongEveryCurve)
{
    const std::vector<std::pair<std::string, PotardMappingVariant>> mappings = {
        {"linear", LinearPotardMapping()},
        {"reverse", ReversePotardMapping()},
        {"X(3)", PolynomialPotardMapping(3.0f)},
        {"InvX(2.5)", InvPolynomialPotardMapping(2.5f)},
        {"BipolarX(2)", BipolarPolynomialPotardMapping(2.0f)},
        {"CenterInvPow(3,0.25)", BipolarVariableCenterInvPowPotardMapping(3.0f, 0.25f)},
        {"Exp(2)", kExp2},
        {"PotA", kPotA},
        {"BipolarExp(3)", BipolarExpPotardMapping(3.0f, ExponentialPotardMapping::ScaleForSteepness(3.0f))},
        {"EnveloppeTime", EnveloppeTimeMapping()},
        {"MixerTime", MixerTimeMapping()},
        {"Harmonic(4)", HarmonicMapping(4.0f)},
        {"PiecewiseLinear(0.3)", PiecewiseLinearPotardMapping(0.3f)},
        {"Inverse(1,10)", InversePotardMapping(1.0f, 10.0f)},
        {"Inverse(-10,-1)", InversePotardMapping(-10.0f, -1.0f)},
        {"StToFreq(20,121)", SemiToneToFreqMapping(20.0f, 120.0f)},
    };
    for (const auto& [name, variant] : mappings) {
        const IPotardMapping& m = variant.Get();
        for (int i = 0; i <= 64; ++i) {
            const float x = static_cast<float>(i) / 64.0f;
            EXPECT_NEAR(m.Unmap(m.Map(x)), x, 2e-4f) << name << " at " << x;
        }
    }
}

TEST(PotardMappings, ParametersAndRawFlags)
{
    struct Case {
        PotardMappingVariant mapping;
        float param1;
        float param2;
        bool raw;
    };
    const std::vector<Case> cases = {
        {LinearPotardMapping(), 0, 0, false},
        {ReversePotardMapping(), 0, 0, false},
        {PolynomialPotardMapping(2.0f), 2, 0, false},
        {InvPolynomialPotardMapping(3.0f), 3, 0, false},
        {BipolarPolynomialPotardMapping(1.5f), 1.5f, 0, false},
        {BipolarVariableCenterInvPowPotardMapping(3.0f, 0.25f), 3, 0.25f, false},
        {ExponentialPotardMapping(2.0f, 0.5f), 2, 0, false},
        {BipolarExpPotardMapping(2.0f, 0.5f), 2, 0, false},
        {EnveloppeTimeMapping(), 0, 0, false},
        {MixerTimeMapping(), 0, 0, false},
        {VuMeterMapping(), 0, 0, false},
        {HarmonicMapping(4.0f), 4, 0, true},
        {PiecewiseLinearPotardMapping(0.5f), 0.5f, 0, false},
        {InversePotardMapping(2.0f, 8.0f), 2, 8, false},
        {SemiToneToFreqMapping(20.0f, 120.0f), 20, 121, true},
    };
    for (const Case& c : cases) {
        const IPotardMapping& m = c.mapping.Get();
        EXPECT_EQ(m.GetParam1(), c.param1) << c.mapping.GetKind();
        EXPECT_EQ(m.GetParam2(), c.param2) << c.mapping.GetKind();
        EXPECT_EQ(m.IsRawValue(), c.raw) << c.mapping.GetKind();
    }
}

TEST(PotardMappings, InverseRefusesRangesCrossingZeroOrUpsideDown)
{
    const auto message = [](float lo, float hi) -> std::string {
        try {
            InversePotardMapping m(lo, hi);
        } catch (const Velbrin::CException& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string crossing = "Inverse Mapping range should not cross 0 value";
    const std::string order = "Max value must be bigger than min value";
    EXPECT_EQ(message(-1.0f, 1.0f).rfind(crossing, 0), 0u);
    EXPECT_EQ(message(0.0f, 1.0f).rfind(crossing, 0), 0u);
    EXPECT_EQ(message(-1.0f, 0.0f).rfind(crossing, 0), 0u);
    EXPECT_EQ(message(10.0f, 1.0f).rfind(order, 0), 0u);
    EXPECT_EQ(message(2.0f, 2.0f).rfind(order, 0), 0u);
    EXPECT_EQ(message(-1.0f, -10.0f).rfind(order, 0), 0u);
    EXPECT_EQ(message(1.0f, 10.0f), "no error");
}

// The four-wide batch forms follow the scalar curve within the rounding of
// their polynomial approximations, over the whole knob and a bit beyond.
TEST(PotardMappings, BatchFormsAgreeWithMap)
{
    const std::vector<std::string> texts = {
        "linear", "reverse", "X(2)", "X(0.3)", "X(7.5)", "InvX(2)", "InvX(0.5)", "Exp(2)", "Exp(-3)", "Exp(12)", "PotA",
        "BipolarExp(3)", "BipolarExp(0.5)", "BipolarX(2.5)", "BipolarVariableCenterInvPow(3,0.25)",
        "BipolarVariableCenterInvPow(0.4,0.7)", "EnveloppeTime", "MixerTime", "VuMeter", "Harmonic(4)",
        "Harmonic(0.5)", "PiecewiseLinear(0.3)", "Inverse(1,10)", "StToFreq(20,121)"};
    constexpr unsigned kCount = 1024;
    for (const std::string& text : texts) {
        const PotardMappingVariant variant = ParsePotardMapping(text);
        const IPotardMapping& m = variant.Get();
        std::vector<float> values(kCount);
        for (unsigned i = 0; i < kCount; ++i)
            values[i] = static_cast<float>(i) / static_cast<float>(kCount - 1);
        values[3] = 0.5f;
        const std::vector<float> positions = values;
        m.MapBuffer(values.data(), kCount);
        for (unsigned i = 0; i < kCount; ++i) {
            const float expected = m.Map(positions[i]);
            EXPECT_NEAR(values[i], expected, 2e-6f + 3e-6f * std::fabs(expected))
                << text << " at " << positions[i];
        }
    }
}

TEST(PotardMappings, BatchFormsOfFourLeaveTheRemainderWhilePerValueFormsConvertAll)
{
    struct Case {
        std::string text;
        bool groupsOfFour;
    };
    const std::vector<Case> cases = {
        {"reverse", true},        {"X(2)", true},           {"InvX(2)", true},
        {"BipolarVariableCenterInvPow(2,0.25)", true},     {"Exp(2)", true},
        {"BipolarExp(2)", true},  {"Harmonic(4)", true},    {"BipolarX(2)", false},
        {"EnveloppeTime", false}, {"MixerTime", false},     {"VuMeter", false},
        {"PiecewiseLinear(0.5)", false}, {"Inverse(1,10)", false}, {"StToFreq(20,121)", false}};
    const std::vector<float> positions = {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.9f};
    for (const Case& c : cases) {
        const PotardMappingVariant variant = ParsePotardMapping(c.text);
        std::vector<float> values = positions;
        variant.Get().MapBuffer(values.data(), 6);
        for (unsigned i = 0; i < 6; ++i) {
            const bool converted = i < 4 || !c.groupsOfFour;
            const float expected = converted ? variant.Get().Map(positions[i]) : positions[i];
            EXPECT_NEAR(values[i], expected, 1e-5f * std::max(1.0f, std::fabs(expected))) << c.text << " [" << i << "]";
        }
    }
}

TEST(PotardMappings, LinearBatchFormIsTheIdentity)
{
    std::vector<float> values = {0.1f, -3.0f, 7.0f};
    LinearPotardMapping().MapBuffer(values.data(), 3);
    EXPECT_EQ(values, (std::vector<float>{0.1f, -3.0f, 7.0f}));
}

TEST(PotardMappings, PowerBatchFormsGiveZeroForABaseOfZero)
{
    std::vector<float> values = {0.0f, 0.0f, 1.0f, 1.0f};
    PolynomialPotardMapping(2.0f).MapBuffer(values.data(), 4);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    std::vector<float> inv = {1.0f, 1.0f, 0.0f, 0.0f};
    InvPolynomialPotardMapping(2.0f).MapBuffer(inv.data(), 4);
    EXPECT_EQ(inv[0], 1.0f);
    EXPECT_FLOAT_EQ(inv[2], 0.0f);
}

} // namespace

#include "basictools/math/mapping/RangedPotardMapping.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

using namespace Velbrin::MappingTools;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RangedPotardMapping, LinearOverAReversedRange)
{
    const RangedPotardMapping r(10.0f, 0.0f, kPotardMappingLinear, 1.0f);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(2.5f), 0.75f);
    EXPECT_EQ(r.ValueToNormalized(20.0f), 0.0f);
    EXPECT_EQ(r.ValueToNormalized(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.75f), 2.5f);
    EXPECT_EQ(r.NormalizedToValue(0.0f), 10.0f);
    EXPECT_EQ(r.NormalizedToValue(1.0f), 0.0f);
}

TEST(RangedPotardMapping, EmptyRangeGivesZero)
{
    const RangedPotardMapping r(3.0f, 3.0f, kPotardMappingLinear, 1.0f);
    for (float v : {-10.0f, 3.0f, 5.0f, kNaN})
        EXPECT_EQ(r.ValueToNormalized(v), 0.0f) << v;
    EXPECT_EQ(r.NormalizedToValue(0.7f), 3.0f);
}

TEST(RangedPotardMapping, FlippedRunsTheOtherWay)
{
    RangedPotardMapping r(0.0f, 1.0f, kPotardMappingLinear, 1.0f);
    r.SetFlipped(true);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(0.2f), 0.8f);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.8f), 0.2f);
    EXPECT_EQ(r.NormalizedToValue(0.0f), 1.0f);
}

TEST(RangedPotardMapping, RawMappingsAreNotScaled)
{
    const RangedPotardMapping r(-50.0f, 3.0f, kPotardMappingHarmonic, 4.0f);
    EXPECT_TRUE(r.IsRawValue());
    EXPECT_EQ(r.ValueToNormalized(4.0f), 1.0f);
    EXPECT_EQ(r.ValueToNormalized(100.0f), 1.0f);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.0f), 0.25f);
}

TEST(RangedPotardMapping, TypeZeroAlwaysRangesFromZeroToOne)
{
    const RangedPotardMapping r(5.0f, 7.0f, kPotardMappingNone, 3.0f);
    EXPECT_EQ(r.GetMin(), 0.0f);
    EXPECT_EQ(r.GetMax(), 1.0f);
    const RangedPotardMapping linear(5.0f, 7.0f, kPotardMappingLinear, 3.0f);
    EXPECT_EQ(linear.GetMin(), 5.0f);
    EXPECT_EQ(linear.GetMax(), 7.0f);
}

TEST(RangedPotardMapping, DefaultsAfterConstruction)
{
    const RangedPotardMapping r(0.0f, 100.0f, kPotardMappingX, 2.0f);
    EXPECT_EQ(r.GetPrecision(), -1);
    EXPECT_EQ(r.GetPrecisionFineTune(), -1);
    EXPECT_FALSE(r.IsFlipped());
    EXPECT_FALSE(r.IsRawValue());
    EXPECT_EQ(r.GetVariant().GetKind(), 3);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.5f), 25.0f);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(25.0f), 0.5f);
    // The second parameter is 0.5.
    const RangedPotardMapping centred(0.0f, 1.0f, kPotardMappingBipolarVariableCenterInvPow, 2.0f);
    EXPECT_EQ(centred.GetMapping().GetParam2(), 0.5f);
}

TEST(RangedPotardMapping, ConversionsClampAndNeverRaise)
{
    const RangedPotardMapping r(0.0f, 10.0f, kPotardMappingExp, 3.0f);
    EXPECT_EQ(r.NormalizedToValue(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(2.0f), 10.0f);
    EXPECT_EQ(r.NormalizedToValue(kNaN), 0.0f);
    EXPECT_EQ(r.ValueToNormalized(kNaN), 0.0f);
    EXPECT_EQ(r.ValueToNormalized(-5.0f), 0.0f);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(50.0f), 1.0f);
}

TEST(RangedPotardMapping, ValueAndPositionRoundTripThroughEveryType)
{
    for (unsigned type = 1; type <= kPotardMappingLastType; ++type) {
        if (type == kPotardMappingVuMeter)
            continue; // no forward curve
        // Parameters that keep each curve inside the knob's range.
        float p1 = 3.0f;
        float p2 = 0.3f;
        if (type == kPotardMappingPiecewiseLinear)
            p1 = 0.3f;
        else if (type == kPotardMappingInverse)
            std::tie(p1, p2) = std::pair(2.0f, 9.0f);
        else if (type == kPotardMappingStToFreq)
            std::tie(p1, p2) = std::pair(2.0f, 25.0f);
        const PotardMappingVariant mapping = CreatePotardMapping(type, p1, p2);
        const RangedPotardMapping r(-4.0f, 12.0f, mapping);
        for (int i = 0; i <= 20; ++i) {
            const float x = static_cast<float>(i) / 20.0f;
            EXPECT_NEAR(r.ValueToNormalized(r.NormalizedToValue(x)), x, 2e-4f) << "type " << type << " at " << x;
        }
    }
}

TEST(RangedPotardMapping, CopiesOwnTheirMapping)
{
    RangedPotardMapping source(0.0f, 10.0f, kPotardMappingX, 2.0f);
    source.SetPrecision(2);
    source.SetPrecisionFineTune(4);
    source.SetFlipped(true);
    RangedPotardMapping copy(source);
    EXPECT_EQ(&copy.GetMapping(), &copy.GetVariant().Get());
    EXPECT_NE(&copy.GetMapping(), &source.GetMapping());
    EXPECT_EQ(copy.GetPrecision(), 2);
    EXPECT_EQ(copy.GetPrecisionFineTune(), 4);
    EXPECT_TRUE(copy.IsFlipped());
    EXPECT_FLOAT_EQ(copy.NormalizedToValue(0.5f), 2.5f);

    RangedPotardMapping assigned(0.0f, 1.0f, kPotardMappingHarmonic, 4.0f);
    EXPECT_TRUE(assigned.IsRawValue());
    assigned = source;
    EXPECT_FALSE(assigned.IsRawValue());
    EXPECT_EQ(&assigned.GetMapping(), &assigned.GetVariant().Get());
    EXPECT_EQ(assigned.GetMax(), 10.0f);
    assigned = assigned;
    EXPECT_FLOAT_EQ(assigned.NormalizedToValue(0.5f), 2.5f);
}

TEST(RangedPotardMapping, MovingLeavesTheSourceLinearWithItsRange)
{
    RangedPotardMapping source(2.0f, 8.0f, kPotardMappingExp, 3.0f);
    source.SetPrecision(1);
    RangedPotardMapping target;
    target = std::move(source);
    EXPECT_EQ(target.GetVariant().GetKind(), 5);
    EXPECT_EQ(target.GetMin(), 2.0f);
    EXPECT_EQ(source.GetVariant().GetKind(), 1); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(&source.GetMapping(), &source.GetVariant().Get());
    EXPECT_EQ(source.GetMin(), 2.0f);
    EXPECT_EQ(source.GetMax(), 8.0f);
    EXPECT_EQ(source.GetPrecision(), 1);
    EXPECT_FLOAT_EQ(source.NormalizedToValue(0.5f), 5.0f);

    RangedPotardMapping constructed(std::move(target));
    EXPECT_EQ(constructed.GetVariant().GetKind(), 5);
    EXPECT_EQ(target.GetVariant().GetKind(), 1); // NOLINT(bugprone-use-after-move)

    constructed = std::move(constructed);
    EXPECT_EQ(constructed.GetVariant().GetKind(), 5);
}

TEST(RangedPotardMapping, CustomMappingGivesItsRangeAndIsShared)
{
    const TablePotardMapping table({0.0f, 10.0f, 100.0f});
    const RangedPotardMapping r(table);
    EXPECT_EQ(r.GetVariant().GetKind(), PotardMappingVariant::kCustomKind);
    EXPECT_EQ(r.GetVariant().GetCustom(), &table);
    EXPECT_EQ(&r.GetMapping(), &table);
    EXPECT_TRUE(r.IsRawValue());
    EXPECT_EQ(r.GetMin(), 0.0f);
    EXPECT_EQ(r.GetMax(), 100.0f);
    EXPECT_FLOAT_EQ(r.ValueToNormalized(55.0f), 0.75f);
    EXPECT_EQ(r.ValueToNormalized(200.0f), 1.0f); // infinity clamped
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.75f), 55.0f);
    const RangedPotardMapping copy = r;
    EXPECT_EQ(&copy.GetMapping(), &table);
    EXPECT_THROW(PotardMappingVariant(static_cast<const IPotardMappingCustom*>(nullptr)), Velbrin::CException);
}

TEST(RangedPotardMapping, BuiltFromTextForm)
{
    const RangedPotardMapping r(0.0f, 100.0f, std::string("X(2)"));
    EXPECT_EQ(r.GetVariant().GetKind(), 3);
    EXPECT_FLOAT_EQ(r.NormalizedToValue(0.5f), 25.0f);
    EXPECT_THROW(RangedPotardMapping(0.0f, 1.0f, std::string("Nope(2)")), Velbrin::CException);
    EXPECT_THROW(RangedPotardMapping(0.0f, 1.0f, 17u, 1.0f), Velbrin::CException);
}

TEST(RangedPotardMapping, SetMappingRefreshesTheRawFlag)
{
    RangedPotardMapping r(0.0f, 10.0f, kPotardMappingLinear, 1.0f);
    r.SetMapping(HarmonicMapping(2.0f));
    EXPECT_TRUE(r.IsRawValue());
    EXPECT_FLOAT_EQ(r.NormalizedToValue(1.0f), 2.0f);
    r.SetMapping(LinearPotardMapping());
    EXPECT_FALSE(r.IsRawValue());
    EXPECT_FLOAT_EQ(r.NormalizedToValue(1.0f), 10.0f);
}

TEST(RangedPotardMapping, PotardRangeIsTheSameClass)
{
    static_assert(std::is_same_v<PotardRange, RangedPotardMapping>);
    const PotardRange r;
    EXPECT_EQ(r.GetMin(), 0.0f);
    EXPECT_EQ(r.GetMax(), 1.0f);
    EXPECT_EQ(r.GetVariant().GetKind(), 1);
}

} // namespace

#include "basictools/math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Velbrin::MappingTools::TablePotardMapping;

namespace {

std::string InvalidArgumentOf(std::vector<float> entries)
{
    try {
        TablePotardMapping table(std::move(entries));
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no error";
}

TEST(TablePotardMapping, InterpolatesAndInvertsTheTable)
{
    const TablePotardMapping table({0.0f, 10.0f, 100.0f});
    EXPECT_FLOAT_EQ(table.Map(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.Map(0.25f), 5.0f);
    EXPECT_FLOAT_EQ(table.Map(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(table.Map(0.75f), 55.0f);
    EXPECT_FLOAT_EQ(table.Map(1.0f), 100.0f);
    EXPECT_FLOAT_EQ(table.Unmap(55.0f), 0.75f);
    EXPECT_FLOAT_EQ(table.Unmap(10.0f), 0.5f);
    EXPECT_FLOAT_EQ(table.Unmap(100.0f), 1.0f);
    EXPECT_EQ(table.Unmap(0.0f), 0.0f);
    EXPECT_EQ(table.Unmap(-5.0f), 0.0f);
    EXPECT_EQ(table.Unmap(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(table.Unmap(200.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(table.GetMin(), 0.0f);
    EXPECT_EQ(table.GetMax(), 100.0f);
    EXPECT_EQ(table.GetSize(), 3u);
    EXPECT_TRUE(table.IsRawValue());
    EXPECT_EQ(table.GetParam1(), 0.0f);
    EXPECT_EQ(table.GetParam2(), 0.0f);
}

TEST(TablePotardMapping, RoundTripsAlongTheKnob)
{
    const TablePotardMapping table({-3.0f, 1.0f, 2.0f, 20.0f, 21.5f});
    for (int i = 0; i <= 100; ++i) {
        const float x = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(table.Unmap(table.Map(x)), x, 1e-5f) << x;
    }
}

TEST(TablePotardMapping, SingleEntryTable)
{
    const TablePotardMapping table({5.0f});
    EXPECT_EQ(table.Map(0.0f), 5.0f);
    EXPECT_EQ(table.Map(1.0f), 5.0f);
    EXPECT_EQ(table.Unmap(5.0f), 0.0f);
    EXPECT_EQ(table.Unmap(4.0f), 0.0f);
    EXPECT_EQ(table.Unmap(6.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(table.GetMin(), 5.0f);
    EXPECT_EQ(table.GetMax(), 5.0f);
}

TEST(TablePotardMapping, PositionsOutsideTheKnobAreClamped)
{
    const TablePotardMapping table({0.0f, 10.0f, 100.0f});
    EXPECT_EQ(table.Map(-1.0f), 0.0f);
    EXPECT_EQ(table.Map(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(table.Map(7.0f), 100.0f);
}

TEST(TablePotardMapping, RefusesEmptyAndNonIncreasingTables)
{
    EXPECT_EQ(InvalidArgumentOf({}), "TablePotardMapping: empty table.");
    EXPECT_EQ(InvalidArgumentOf({0.0f, 0.0f}), "TablePotardMapping: table is not striclty increasing.");
    EXPECT_EQ(InvalidArgumentOf({0.0f, 2.0f, 1.0f}), "TablePotardMapping: table is not striclty increasing.");
    EXPECT_EQ(InvalidArgumentOf({0.0f, std::numeric_limits<float>::quiet_NaN()}),
              "TablePotardMapping: table is not striclty increasing.");
    EXPECT_EQ(InvalidArgumentOf({0.0f, 1.0f}), "no error");
}

TEST(TablePotardMapping, BatchFormConvertsGroupsOfFour)
{
    const TablePotardMapping table({0.0f, 10.0f, 100.0f});
    std::vector<float> values = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f};
    table.MapBuffer(values.data(), 6);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 5.0f, 10.0f, 55.0f, 1.0f, 0.5f}));
}

} // namespace

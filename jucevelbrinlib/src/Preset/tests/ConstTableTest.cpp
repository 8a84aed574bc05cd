// The compile-time map and set behind the read-only tables.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Velbrin::JuceVelbrinLib;

namespace {
constexpr std::pair<std::string_view, int> kRows[] = {{"Bass", 1}, {"Brass & Winds", 2}, {"Keys", 3}};
constexpr ConstMap<std::string_view, int> kMap{kRows};
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, int>>(kRows));
static_assert(kMap.at("Keys") == 3 && !kMap.contains("keys"));

constexpr std::string_view kValues[] = {"A", "B", "b"};
constexpr ConstStringSet kSet{kValues};
static_assert(IsStrictlySorted(kValues));
constexpr std::string_view kUnsorted[] = {"b", "A"};
static_assert(!IsStrictlySorted(kUnsorted));
constexpr std::string_view kDuplicates[] = {"A", "A"};
static_assert(!IsStrictlySorted(kDuplicates));
} // namespace

TEST(ConstTable, MapLookups)
{
    EXPECT_EQ(kMap.size(), 3u);
    EXPECT_EQ(kMap.at(std::string("Bass")), 1);
    EXPECT_EQ(kMap.find("Brass & Winds")->second, 2);
    EXPECT_EQ(kMap.find("Brass"), kMap.end());
    EXPECT_EQ(kMap.find(""), kMap.end());
    EXPECT_EQ(kMap.find("Zzz"), kMap.end());
    EXPECT_EQ(kMap.count("Keys"), 1u);
    EXPECT_EQ(kMap.FindValue("keys"), nullptr);
    EXPECT_THROW(kMap.at("Lead"), std::out_of_range);
    int sum = 0;
    for (const auto& [key, value] : kMap)
        sum += value;
    EXPECT_EQ(sum, 6);
}

TEST(ConstTable, SetAndList)
{
    EXPECT_TRUE(kSet.contains("b"));
    EXPECT_FALSE(kSet.contains("C"));
    EXPECT_EQ(kSet.count("A"), 1u);
    EXPECT_TRUE(ListContains(kValues, "B"));
    EXPECT_FALSE(ListContains(kValues, "a"));
}

#include "NKSTestSource.h"

#include "wrapperlib/src/VST3/NKSPages.h"

#include <gtest/gtest.h>

using namespace Velbrin::WrapperLib;
using Velbrin::WrapperLib::Testing::NKSTestSource;

TEST(NKSPages, StripPrefixKeepsNamesThatWouldBecomeEmptyOrNumbers)
{
    const struct {
        const char* name;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"Filter Cutoff", "Filter", "Cutoff"},
        {"Filter  Cutoff ", "Filter", "Cutoff"},
        {"Osc 2", "Osc", "Osc 2"},   // would become "2"
        {"Filter", "Filter", "Filter"}, // would become empty
        {"Filter \t", "Filter", "Filter \t"},   // nothing left after trimming
        {"Resonance", "Filter", "Resonance"},
        {"FilterCutoff", "Filter", "Cutoff"},
        {"Env\t Attack", "Env", " Attack"}, // spaces first, then the tab: the inner space stays
        {"Env \tAttack", "Env", "Attack"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        StripPrefix(name, c.prefix);
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

TEST(NKSPages, ParameterWithoutGroupGoesToMainOfItsSection)
{
    NKSTestSource source;
    source.Add(12, "Filter Cutoff", "Filter");
    const NKSPageLayout layout = BuildSectionPages(source);
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(layout[0], (NKSSection{"Filter", {NKSGroup{"Main", {{12, "Cutoff"}}}}}));
}

TEST(NKSPages, SectionsAndGroupsInOrderWithMasterAndMainFirst)
{
    NKSTestSource source;
    source.Add(0, "Osc 1 Pitch", "Osc", "Osc 1");
    source.Add(1, "Volume");                            // Master / Main
    source.Add(2, "Filter Env Attack", "Filter", "Filter Env");
    source.Add(3, "Filter Cutoff", "Filter");           // Main goes in front of Env
    source.Add(4, "Hidden", "Filter").mVisibilityFlags = 4;
    source.Add(5, "Internal", "Filter").mType = NKSParameterInfo::kHiddenType;
    source.Add(6, "Master Tune", "Master", "Tuning");
    source.Add(7, "Osc 2", "Osc", "Osc 2");              // stripping would leave "2"
    source.Add(8, "Pan").mVisibilityFlags = 2;
    const NKSPageLayout layout = BuildSectionPages(source);
    const NKSPageLayout expected = {
        {"Master", {NKSGroup{"Main", {{1, "Volume"}, {8, "Pan"}}}, NKSGroup{"Tuning", {{6, "Tune"}}}}},
        {"Osc", {NKSGroup{"Osc 1", {{0, "Pitch"}}}, NKSGroup{"Osc 2", {{7, "Osc 2"}}}}},
        {"Filter", {NKSGroup{"Main", {{3, "Cutoff"}}}, NKSGroup{"Env", {{2, "Attack"}}}}},
    };
    EXPECT_EQ(layout, expected);
}

TEST(NKSPages, KnobListFollowsThePellix3KnobsInOrder)
{
    NKSTestSource source;
    source.Add(3, "Filter Cutoff", "Filter").mShortName = "Cutoff";
    source.Add(4, "Resonance");
    source.Add(9, "Volume");
    source.Assign(77, 4);
    source.Assign(74, 3);
    source.Assign(16, 9);
    source.Assign(1, 9); // not a knob of the Pellix 3
    EXPECT_EQ(BuildKnobList(source), (std::vector<NKSKnobEntry>{{3, "Cutoff"}, {4, "Resonance"}, {9, "Volume"}}));
    EXPECT_EQ(source.mAskedController, "Pellix 3");
}

TEST(NKSPages, NoAssignmentsGiveAnEmptyKnobList)
{
    NKSTestSource source;
    source.Add(0, "Volume");
    EXPECT_TRUE(BuildKnobList(source).empty());
}

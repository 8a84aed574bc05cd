// The instrument table and the lookups and slot naming built on it.
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace Velbrin::JuceVelbrinLib;

TEST(InstrumentTables, EntriesTheCodeReliesOn)
{
    const auto& table = GetInstrumentTable();
    EXPECT_EQ(table[0].mName, "");
    EXPECT_EQ(table[0].mKind, kInstrumentKindOther);
    EXPECT_EQ(table[1].mName, "Sonalith");
    EXPECT_EQ(table[1].mSuffix, " ");
    EXPECT_EQ(table[22].mName, "Chromavox");
    EXPECT_EQ(table[48].mName, "Quarvel Connect");
    EXPECT_EQ(table[48].mKind, kInstrumentKindEditor);
    EXPECT_EQ(table[48].mWebId, "quarvel-connect");
    EXPECT_EQ(table[60].mProductCode, "sonalith2");
    EXPECT_EQ(table[60].mSuffix, " V");

    int effects = 0;
    for (const auto& record : table)
        effects += record.mKind == kInstrumentKindEffect;
    EXPECT_EQ(effects, 36);
    // Successors share their predecessor's name except where the product was renamed.
    for (const auto& [from, to] : GetInstrumentSuccessorTable()) {
        if (from != 6) {
            EXPECT_EQ(table[static_cast<std::size_t>(from)].mName, table[static_cast<std::size_t>(to)].mName) << from;
        }
    }
}

TEST(InstrumentTables, FullNames)
{
    EXPECT_EQ(GetInstrumentFullName(1, true), "Sonalith 4");
    EXPECT_EQ(GetInstrumentFullName(60, true), "Sonalith V");
    EXPECT_EQ(GetInstrumentFullName(48, true), "Quarvel Connect");
    EXPECT_EQ(GetInstrumentFullName(22, true), "Chromavox");
    EXPECT_EQ(GetInstrumentFullName(73, true), "Claviro V3");
    EXPECT_EQ(GetInstrumentFullName(73, false), "Claviro V");
    EXPECT_EQ(GetInstrumentFullName(16, true), "Claviro V");
    EXPECT_EQ(GetInstrumentFullName(0, true), "");
    EXPECT_EQ(GetInstrumentFullName(102, true), "");
    EXPECT_EQ(GetInstrumentFullName(-1, true), "");
}

TEST(InstrumentTables, NameLookups)
{
    EXPECT_EQ(GetInstrumentName(102), "");
    EXPECT_EQ(GetInstrumentShortName(102), "");
    EXPECT_EQ(GetInstrumentIdFromName(""), 0);
    EXPECT_EQ(GetInstrumentIdFromName("No such instrument"), 0);
    // 16, 28 and 73 share a name: the lowest id wins, full names tell them apart.
    EXPECT_EQ(GetInstrumentIdFromName("Claviro"), 16);
    for (int32_t id : {16, 28, 73})
        EXPECT_EQ(GetInstrumentIdFromFullName(GetInstrumentFullName(id, true)), id);
    EXPECT_EQ(GetInstrumentIdFromFullName("Sonalith V"), 60);

    EXPECT_EQ(GetInstrumentDisplayName(60), "Multi");
    EXPECT_EQ(GetInstrumentShortName(69), "Sampler");
    EXPECT_EQ(GetInstrumentDisplayName(48), "Quarvel Connect");
    EXPECT_EQ(GetInstrumentNameFromDisplayName("Multi"), "Sonalith");
    EXPECT_EQ(GetInstrumentNameFromShortName("Unknown words"), "Unknown words");
    EXPECT_EQ(GetProgramDisplayName(), "Quarvel Connect");
}

TEST(InstrumentTables, SlotCountsAndNaming)
{
    const struct {
        int32_t id;
        int32_t slots;
    } counts[] = {{1, 2}, {7, 2}, {50, 2}, {60, 2}, {13, 12}, {26, 10}, {4, 0}, {48, 0}, {0, 0}, {102, 0}};
    for (const auto& c : counts) {
        EXPECT_EQ(GetSlotCount(c.id), c.slots) << c.id;
        EXPECT_EQ(GetNbSlots(c.id), c.slots) << c.id;
    }

    using Naming = std::pair<std::string, std::string>;
    const struct {
        int32_t slot;
        int32_t id;
        Naming naming;
    } cases[] = {
        {0, 1, {"", ""}},          {2, 60, {"_Slot2_", "Part 2"}}, {1, 50, {"_Slot1_", "Part 1"}},
        {0, 13, {"Voice0_", "Voice 1"}}, {9, 26, {"Voice9_", "Voice 10"}}, {1, 7, {"PROG1_", "Lower"}},
        {0, 7, {"PROG0_", "Upper"}},  {0, 4, {"Patch0_", "Patch 1"}}, {3, 48, {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSlotNaming(c.slot, c.id), c.naming) << c.slot << " " << c.id;
        EXPECT_EQ(GetSlotPrefixAndName(c.slot, c.id), c.naming);
    }
}

TEST(InstrumentTables, InstrumentListEntries)
{
    // 0 (Undefined), 22 (no variations), 26 (three), 79 (three).
    const std::vector<std::string> ids{"79", "26", "22", "26"};
    EXPECT_EQ(CountInstrumentEntries(ids), 1 + 1 + 3 + 3);
    EXPECT_EQ(CountInstrumentVariations({}), 1);
    EXPECT_EQ(GetInstrumentEntry(ids, 0), (std::pair<int32_t, std::string>{0, "Undefined"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 22), (std::pair<int32_t, std::string>{1, "Chromavox"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 26), (std::pair<int32_t, std::string>{2, "Vantic I"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 79), (std::pair<int32_t, std::string>{5, "Stereo"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 48), (std::pair<int32_t, std::string>{0, ""}));

    EXPECT_THROW(CountInstrumentEntries({"abc"}), std::invalid_argument);
    EXPECT_THROW(GetInstrumentEntry({"99999999999"}, 0), std::out_of_range);
}

TEST(InstrumentTables, EffectSelectors)
{
    const auto& selectors = GetEffectSelectorTable();
    EXPECT_EQ(selectors.size(), 12u);
    EXPECT_EQ(selectors.at(GetInstrumentName(88)).mFirst, 6);
    EXPECT_EQ(selectors.at(GetInstrumentName(59)).mSecond, 6);
    EXPECT_EQ(selectors.count(GetInstrumentName(48)), 0u);
    const EffectSelectors fallback;
    EXPECT_EQ(fallback.mFirst, 5);
    EXPECT_EQ(fallback.mSecond, 7);
}

// The instrument table, the tables around it and the lookups built on them.
#include "jucevelbrinlib/src/Preset/InstrumentTables.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Velbrin::JuceVelbrinLib;

namespace {

std::set<uint32_t> Ids(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges)
{
    std::set<uint32_t> ids;
    for (auto [first, last] : ranges) {
        for (uint32_t id = first; id <= last; ++id)
            ids.insert(id);
    }
    return ids;
}

} // namespace

TEST(InstrumentTables, EntriesTheSystemNames)
{
    struct Row {
        uint32_t id;
        std::string_view name;
        int32_t generation;
        std::string_view code;
        int32_t kind;
        std::string_view suffix;
        std::string_view webId;
    };
    const Row rows[] = {
        {0, "", 0, "", 0, "", ""},
        {1, "Sonalith", 4, "sonalith2", 4, " ", "sonalith"},
        {22, "Chromavox", 5, "chromavox", 1, "", "chromavox"},
        {48, "Quarvel Connect", 3, "quarveleditor", 6, "", "quarvel-connect"},
        {60, "Sonalith", 5, "sonalith2", 4, " V", "sonalith-v"},
    };
    for (const Row& row : rows) {
        const InstrumentEntry& entry = InstrumentTable.at(row.id);
        EXPECT_EQ(entry.mName, row.name) << row.id;
        EXPECT_EQ(entry.mGeneration, row.generation) << row.id;
        EXPECT_EQ(entry.mProductCode, row.code) << row.id;
        EXPECT_EQ(entry.mKind, row.kind) << row.id;
        EXPECT_EQ(entry.mSuffix, row.suffix) << row.id;
        EXPECT_EQ(entry.mWebId, row.webId) << row.id;
    }
    EXPECT_EQ(InstrumentTable.size(), 102u);
    EXPECT_EQ(GetInstrumentName(66), "Tessavane");
}

TEST(InstrumentTables, KindOfEveryId)
{
    const std::vector<std::pair<int32_t, std::set<uint32_t>>> kinds = {
        {0, {0, 10, 34, 39, 50, 71}},
        {1, Ids({{2, 8}, {12, 13}, {15, 15}, {19, 19}, {22, 22}, {25, 27}, {35, 37}, {51, 53}, {57, 58}, {65, 65},
                 {68, 70}, {72, 72}, {75, 75}, {77, 78}, {82, 82}, {84, 84}, {86, 87}, {91, 92}, {94, 94},
                 {96, 98}, {101, 101}})},
        {2, {9, 16, 17, 21, 23, 28, 59, 73, 88}},
        {3, {11, 14, 18, 38}},
        {4, {1, 60}},
        {5, Ids({{20, 20}, {24, 24}, {29, 33}, {40, 47}, {49, 49}, {54, 56}, {61, 64}, {74, 74}, {76, 76},
                 {79, 81}, {83, 83}, {85, 85}, {89, 90}, {93, 93}, {95, 95}, {99, 100}})},
        {6, {48, 66, 67}},
    };
    std::set<uint32_t> seen;
    for (const auto& [kind, ids] : kinds) {
        for (uint32_t id : ids) {
            EXPECT_EQ(GetInstrumentKind(id), kind) << id;
            EXPECT_EQ(IsEffectInstrument(id), kind == 5) << id;
            seen.insert(id);
        }
    }
    EXPECT_EQ(seen.size(), 102u);
    EXPECT_FALSE(IsEffectInstrument(kQuarvelInstrumentId));
    EXPECT_FALSE(IsEffectInstrument(102));
    EXPECT_EQ(GetInstrumentKind(102), 0);
    EXPECT_EQ(FindInstrument(101), &InstrumentTable[101]);
    EXPECT_EQ(FindInstrument(102), nullptr);
}

TEST(InstrumentTables, GenerationOfEveryId)
{
    const std::vector<std::pair<int32_t, std::set<uint32_t>>> generations = {
        {0, {0, 10}},
        {2, {8, 9, 11, 12, 13, 15, 28, 38, 59, 66}},
        {3, {2, 3, 4, 5, 6, 7, 48, 73, 88}},
        {4, {1, 58, 72, 94}},
        {5, {22, 60}},
    };
    for (uint32_t id = 0; id < kInstrumentCount; ++id) {
        int32_t expected = 1;
        for (const auto& [generation, ids] : generations) {
            if (ids.count(id) != 0)
                expected = generation;
        }
        EXPECT_EQ(InstrumentTable[id].mGeneration, expected) << id;
    }
}

TEST(InstrumentTables, TextsAreConsistent)
{
    const std::regex webId("[a-z0-9]+(-[a-z0-9]+)*");
    const std::regex productCode("[a-z0-9]+");
    for (uint32_t id = 1; id < kInstrumentCount; ++id) {
        const InstrumentEntry& entry = InstrumentTable[id];
        EXPECT_FALSE(entry.mName.empty()) << id;
        EXPECT_TRUE(std::regex_match(std::string(entry.mWebId), webId)) << id;
        EXPECT_TRUE(std::regex_match(std::string(entry.mProductCode), productCode)) << id;
        // Effects and the remaining kinds carry no suffix; instruments " V", the first preset player a blank.
        if (id == 1)
            EXPECT_EQ(entry.mSuffix, " ");
        else if (entry.mKind == 5 || entry.mKind == 0 || entry.mKind == 6 || id == 22)
            EXPECT_EQ(entry.mSuffix, "") << id;
        else
            EXPECT_EQ(entry.mSuffix, " V") << id;
    }
    // A successor is the same product's next generation: it bears the same name, except
    // where the product was renamed (the rename table says so).
    for (const auto& [from, to] : InstrumentSuccessorTable) {
        if (InstrumentTable[from].mName != InstrumentTable[to].mName) {
            EXPECT_EQ(GetCurrentProductName(GetInstrumentFullName(from, true)), GetInstrumentFullName(to, true)) << from;
        }
        EXPECT_GT(InstrumentTable[to].mGeneration, 0) << to;
    }
}

TEST(InstrumentTables, FullNames)
{
    EXPECT_EQ(GetInstrumentFullName(1, true), "Sonalith 4");
    EXPECT_EQ(GetInstrumentFullName(1, false), "Sonalith ");
    EXPECT_EQ(GetInstrumentFullName(60, true), "Sonalith V");
    EXPECT_EQ(GetInstrumentFullName(48, true), "Quarvel Connect");
    EXPECT_EQ(GetInstrumentFullName(22, true), "Chromavox");
    // Generation 3 with suffix " V": X V3; without the flag X V.
    const std::string name73 = GetInstrumentName(73);
    EXPECT_EQ(GetInstrumentFullName(73, true), name73 + " V3");
    EXPECT_EQ(GetInstrumentFullName(73, false), name73 + " V");
    // These ids never show their generation, even above 1.
    for (uint32_t id : {15u, 22u, 48u, 60u, 66u}) {
        const InstrumentEntry& entry = InstrumentTable[id];
        EXPECT_EQ(GetInstrumentFullName(id, true), std::string(entry.mName) + std::string(entry.mSuffix)) << id;
    }
    EXPECT_GT(InstrumentTable[15].mGeneration, 1);
    // Generation 1 is never shown.
    EXPECT_EQ(GetInstrumentFullName(16, true), GetInstrumentName(16) + " V");
    EXPECT_EQ(GetInstrumentFullName(0, true), "");
    EXPECT_EQ(GetInstrumentFullName(102, true), "");
    EXPECT_EQ(GetInstrumentFullName(static_cast<uint32_t>(-1), false), "");
}

TEST(InstrumentTables, EveryFullNameLeadsBackToItsId)
{
    for (uint32_t id = 1; id < kInstrumentCount; ++id)
        EXPECT_EQ(GetInstrumentIdFromFullName(GetInstrumentFullName(id, true)), id) << id;
    EXPECT_EQ(GetInstrumentIdFromFullName("No Such Product"), 0u);
    EXPECT_EQ(GetInstrumentIdFromFullName(""), 0u);
}

TEST(InstrumentTables, NameLookups)
{
    // 16, 28 and 73 share one name: the name gives the lowest id, the full names each id.
    EXPECT_EQ(GetInstrumentName(16), GetInstrumentName(28));
    EXPECT_EQ(GetInstrumentName(16), GetInstrumentName(73));
    EXPECT_EQ(GetInstrumentIdFromName(GetInstrumentName(73)), 16u);
    EXPECT_NE(GetInstrumentFullName(28, true), GetInstrumentFullName(73, true));
    EXPECT_EQ(GetInstrumentIdFromFullName(GetInstrumentFullName(28, true)), 28u);
    EXPECT_EQ(GetInstrumentIdFromName("Sonalith"), 1u);
    EXPECT_EQ(GetInstrumentIdFromName("Quarvel Connect"), 48u);
    EXPECT_EQ(GetInstrumentIdFromName("quarvel connect"), 0u);
    EXPECT_EQ(GetInstrumentIdFromName("No Such Product"), 0u);
    EXPECT_EQ(GetInstrumentName(101), std::string(InstrumentTable[101].mName));
    EXPECT_EQ(GetInstrumentName(102), "");
    EXPECT_EQ(GetInstrumentName(1000), "");
}

TEST(InstrumentTables, ShortNames)
{
    std::set<uint32_t> ids;
    for (const auto& [id, shortName] : InstrumentShortNameTable) {
        ids.insert(id);
        EXPECT_EQ(GetInstrumentShortName(id), shortName);
        // A short name leads back to its entry's name.
        EXPECT_EQ(GetInstrumentNameFromShortName(shortName), GetInstrumentName(id));
    }
    EXPECT_EQ(ids, (std::set<uint32_t>{11, 60, 69, 77, 78, 82, 84, 86, 96, 101}));
    EXPECT_EQ(GetInstrumentShortName(60), "Multi");
    EXPECT_EQ(GetInstrumentShortName(69), "Sampler");
    EXPECT_EQ(GetInstrumentShortName(48), "Quarvel Connect");
    EXPECT_EQ(GetInstrumentShortName(1), "Sonalith");
    EXPECT_EQ(GetInstrumentShortName(102), "");
    EXPECT_EQ(GetInstrumentNameFromShortName("Multi"), "Sonalith");
    EXPECT_EQ(GetInstrumentNameFromShortName("Sampler"), GetInstrumentName(69));
    EXPECT_EQ(GetInstrumentNameFromShortName("Unknown Thing"), "Unknown Thing");
    EXPECT_EQ(GetInstrumentNameFromShortName(""), "");
}

TEST(InstrumentTables, Successors)
{
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1, 60}, {3, 94}, {4, 72}, {6, 68}, {7, 58}, {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73},
    };
    ASSERT_EQ(InstrumentSuccessorTable.size(), expected.size());
    std::size_t i = 0;
    for (const auto& [from, to] : InstrumentSuccessorTable) {
        EXPECT_EQ(from, expected[i].first);
        EXPECT_EQ(to, expected[i].second);
        ++i;
    }
    // One step only.
    EXPECT_EQ(GetInstrumentSuccessor(16), 28u);
    EXPECT_EQ(GetInstrumentSuccessor(28), 73u);
    EXPECT_EQ(GetInstrumentSuccessor(73), 0u);
    EXPECT_EQ(GetInstrumentSuccessor(48), 0u);
    EXPECT_EQ(InstrumentSuccessorTable.at(1u), 60u);
    EXPECT_THROW(InstrumentSuccessorTable.at(2u), std::out_of_range);
}

TEST(InstrumentTables, ProductRenames)
{
    ASSERT_EQ(ProductRenameTable.size(), 3u);
    EXPECT_EQ(GetCurrentProductName("Sonalith 4"), "Sonalith V");
    EXPECT_EQ(GetCurrentProductName("Quarvel Connect"), "Quarvel Connect");
    // Every current name is a product of the table; one instrument and one delay effect were renamed.
    int instruments = 0;
    int effects = 0;
    for (const auto& [oldName, newName] : ProductRenameTable) {
        const uint32_t id = GetInstrumentIdFromFullName(newName);
        ASSERT_NE(id, 0u) << newName;
        instruments += GetInstrumentKind(id) == kInstrumentKindInstrument ? 1 : 0;
        effects += IsEffectInstrument(id) && newName.find("Delay") != std::string_view::npos ? 1 : 0;
    }
    EXPECT_EQ(instruments, 1);
    EXPECT_EQ(effects, 1);
}

TEST(InstrumentTables, Variations)
{
    ASSERT_EQ(InstrumentVariationTable.size(), 24u);
    for (const auto& [id, variations] : InstrumentVariationTable)
        EXPECT_EQ(variations.mNumber, 0) << id;

    const InstrumentVariations* none = FindInstrumentVariations(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->mParameterName, "");
    ASSERT_EQ(none->mNames.size(), 1u);
    EXPECT_EQ(none->mNames[0], "Undefined");

    for (uint32_t id : {20u, 29u, 30u, 33u, 40u, 41u, 42u, 44u, 45u, 46u, 54u, 55u, 56u, 61u, 63u, 64u}) {
        const InstrumentVariations* row = FindInstrumentVariations(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->mParameterName, "Variations");
        EXPECT_EQ(std::vector<std::string_view>(row->mNames.begin(), row->mNames.end()),
                  (std::vector<std::string_view>{"Stereo", "Mono"}));
    }
    for (uint32_t id : {79u, 90u, 93u, 99u}) {
        const InstrumentVariations* row = FindInstrumentVariations(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(std::vector<std::string_view>(row->mNames.begin(), row->mNames.end()),
                  (std::vector<std::string_view>{"Stereo", "MonoToStereo", "Mono"}));
    }
    for (uint32_t id : {95u, 100u}) {
        const InstrumentVariations* row = FindInstrumentVariations(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(std::vector<std::string_view>(row->mNames.begin(), row->mNames.end()),
                  (std::vector<std::string_view>{"Stereo", "MonoToStereo"}));
    }
    // Instrument 26: three variations named after the instrument, selected by its first voice.
    const InstrumentVariations* voices = FindInstrumentVariations(26);
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->mParameterName.rfind(GetSlotPrefixAndName(0, 26).first, 0), 0u);
    ASSERT_EQ(voices->mNames.size(), 3u);
    for (std::string_view name : voices->mNames)
        EXPECT_EQ(name.rfind(GetInstrumentName(26), 0), 0u) << name;
    EXPECT_EQ(FindInstrumentVariations(48), nullptr);
}

TEST(InstrumentTables, CountVariations)
{
    struct Case {
        std::vector<std::string> ids;
        int32_t count;
    };
    const Case cases[] = {
        {{}, 1}, // id 0 alone: "Undefined"
        {{"0"}, 1},
        {{"48"}, 2},
        {{"20"}, 3},
        {{"20", "20", "79"}, 6}, // distinct ids only
        {{"26", "95", "48"}, 1 + 3 + 2 + 1},
        {{"-5"}, 2}, // an id without a row counts once
        {{"500"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountInstrumentVariations(c.ids), c.count) << testing::PrintToString(c.ids);
    EXPECT_THROW(CountInstrumentVariations({"abc"}), std::invalid_argument);
    EXPECT_THROW(CountInstrumentVariations({"20", ""}), std::invalid_argument);
    EXPECT_THROW(CountInstrumentVariations({"99999999999"}), std::out_of_range);
}

TEST(InstrumentTables, EffectSelectors)
{
    struct Case {
        uint32_t id;
        int32_t first;
        int32_t second;
    };
    const Case cases[] = {
        {9, 6, 4}, {88, 6, 4}, {11, 4, 7}, {12, 6, 4}, {13, 5, 4}, {14, 4, 7}, {17, 5, 6}, {59, 5, 6},
        {18, 4, 7}, {38, 4, 7}, {23, 6, 4}, {27, 5, 4}, {36, 5, 4}, {57, 4, 7}, {87, 4, 7},
        // Names the table lacks.
        {48, 5, 7}, {22, 5, 7}, {102, 5, 7},
    };
    for (const Case& c : cases) {
        const EffectSelectors selectors = GetEffectSelectors(GetInstrumentName(c.id));
        EXPECT_EQ(selectors.mFirst, c.first) << c.id;
        EXPECT_EQ(selectors.mSecond, c.second) << c.id;
    }
    EXPECT_EQ(EffectSelectorTable.size(), 12u);
    // The key is the name as the table spells it: another case is not found.
    const EffectSelectors lower = GetEffectSelectors("elmtone");
    EXPECT_EQ(lower.mFirst, 5);
    EXPECT_EQ(lower.mSecond, 7);
}

TEST(InstrumentTables, SlotPrefixAndName)
{
    struct Case {
        int32_t slot;
        uint32_t id;
        std::string prefix;
        std::string name;
    };
    const Case cases[] = {
        {0, 1, "", ""},
        {1, 1, "_Slot1_", "Part 1"},
        {2, 50, "_Slot2_", "Part 2"},
        {0, 60, "", ""},
        {12, 60, "_Slot12_", "Part 12"},
        {0, 4, "Patch0_", "Patch 1"},
        {3, 4, "Patch3_", "Patch 4"},
        {0, 7, "PROG0_", "Upper"},
        {1, 7, "PROG1_", "Lower"},
        {5, 7, "PROG5_", "Lower"},
        {0, 13, "Voice0_", "Voice 1"},
        {11, 13, "Voice11_", "Voice 12"},
        {9, 26, "Voice9_", "Voice 10"},
        {0, 48, "", ""},
        {1, 48, "", ""},
        {1, 0, "", ""},
        {1, 102, "", ""},
    };
    for (const Case& c : cases) {
        const auto [prefix, name] = GetSlotPrefixAndName(c.slot, c.id);
        EXPECT_EQ(prefix, c.prefix) << c.slot << " " << c.id;
        EXPECT_EQ(name, c.name) << c.slot << " " << c.id;
    }
}

TEST(InstrumentTables, SlotCount)
{
    for (uint32_t id = 0; id < 200; ++id) {
        int32_t expected = 0;
        if (id == 1 || id == 7 || id == 50 || id == 60)
            expected = 2;
        else if (id == 13)
            expected = 12;
        else if (id == 26)
            expected = 10;
        EXPECT_EQ(GetSlotCount(id), expected) << id;
    }
    for (uint32_t id = 0; id < kInstrumentCount; ++id)
        EXPECT_EQ(IsContainerInstrument(id), id == 1 || id == 50 || id == 60) << id;
}

TEST(InstrumentTables, InstrumentListEntries)
{
    // 0 (Undefined), 22 (no variations), 26 (three), 79 (three); 26 listed twice counts once.
    const std::vector<std::string> ids{"79", "26", "22", "26"};
    EXPECT_EQ(CountInstrumentEntries(ids), 1 + 1 + 3 + 3);
    using Entry = std::pair<int32_t, std::string>;
    EXPECT_EQ(GetInstrumentEntry(ids, 0), (Entry{0, "Undefined"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 22), (Entry{1, "Chromavox"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 26), (Entry{2, std::string(FindInstrumentVariations(26)->mNames[0])}));
    EXPECT_EQ(GetInstrumentEntry(ids, 79), (Entry{5, "Stereo"}));
    EXPECT_EQ(GetInstrumentEntry(ids, 48), (Entry{0, ""}));
    EXPECT_EQ(GetInstrumentEntry({"48"}, 48), (Entry{1, "Quarvel Connect"}));

    try {
        CountInstrumentEntries({"abc"});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "invalid stoi argument");
    }
    try {
        GetInstrumentEntry({"99999999999"}, 0);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "stoi argument out of range");
    }
}

TEST(InstrumentTables, NamesOtherCallersUse)
{
    EXPECT_EQ(GetProgramDisplayName(), "Quarvel Connect");
    EXPECT_EQ(GetInstrumentDisplayName(60), "Multi");
    EXPECT_EQ(GetInstrumentNameFromDisplayName("Multi"), "Sonalith");
    EXPECT_EQ(GetNbSlots(13), 12);
    EXPECT_EQ(GetSlotNaming(2, 60), (std::pair<std::string, std::string>{"_Slot2_", "Part 2"}));
    EXPECT_EQ(kQuarvelConnectInstrumentId, 48);
    const InstrumentRecord* record = FindInstrument(kQuarvelConnectInstrumentId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mKind, kInstrumentKindEditor);
}

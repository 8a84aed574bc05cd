// The identity's text and JSON forms, preset paths and the instrument rules of records.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "PresetTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;

namespace {

PresetDataId UserLead()
{
    PresetDataId id;
    id.mName = "Lead 1";
    id.mPack = "Bank A";
    id.mInstrumentId = 48;
    id.mTypeV2 = "Lead";
    id.mCharacteristics = {{"Mood", {"Dark", "Warm"}}};
    return id;
}

class PresetIdentityLog : public Test::PresetLogFixture {};

} // namespace

TEST(PresetDataIdText, Examples)
{
    EXPECT_EQ(UserLead().ToString(),
              "p : Lead 1 sd :  pk : Bank A i : Quarvel Connect -1 t : Lead st :  m : Single c : [ [Mood, Dark, Warm] ] "
              "(User)");
    EXPECT_EQ(PresetDataId().ToString(), "p :  sd :  pk :  i :  -1 t :  st :  m : Single c : [] (User)");

    PresetDataId other = UserLead();
    other.mMode = 2;
    other.mIsFactory = true;
    other.mSoundDesigner = "Ana";
    other.mSubtypeV2 = "Solo Lead";
    other.mVariationIndex = 3;
    other.mCharacteristics = {{"Genres", {}}, {"Styles", {"Warm"}}};
    EXPECT_EQ(other.ToString(), "p : Lead 1 sd : Ana pk : Bank A i : Quarvel Connect 3 t : Lead st : Solo Lead m : Multi "
                                "c : [ [Genres, ]  [Styles, Warm] ] (Factory)");
}

TEST(PresetDataIdText, Json)
{
    EXPECT_EQ(UserLead().ToJson(), (nlohmann::json{{"path", "Quarvel Connect/User/Bank A/Lead 1"},
                                                   {"preset_name", "Lead 1"},
                                                   {"type_name", "Lead"},
                                                   {"instrument_name", "Quarvel Connect"}}));
    PresetDataId factory = UserLead();
    factory.mIsFactory = true;
    EXPECT_EQ(factory.ToJson(), (nlohmann::json{{"path", "Quarvel Connect/Factory/Bank A/Lead 1"}}));

    // The JSON takes the instrument name, the path the full name with its generation.
    PresetDataId generation = UserLead();
    generation.mInstrumentId = 2;
    EXPECT_EQ(generation.ToJson()["path"], "Arvenn V3/User/Bank A/Lead 1");
    EXPECT_EQ(generation.ToJson()["instrument_name"], "Arvenn");
}

TEST(PresetDataIdPaths, BuildPresetPath)
{
    PresetDataId id = UserLead();
    EXPECT_EQ(id.BuildPresetPath("C:\\Presets\\Quarvel Connect", false), "C:/Presets/Quarvel Connect/User/Bank A/Lead 1");
    EXPECT_EQ(id.BuildPresetPath("/p/", true), "/p/Factory/Bank A/Lead 1");
    EXPECT_EQ(id.BuildPresetPath("", false), "User/Bank A/Lead 1");
    id.mPack.clear();
    EXPECT_EQ(id.BuildPresetPath("/p", false), "/p/User/Lead 1");
    id.mName.clear();
    EXPECT_EQ(id.BuildPresetPath("/p", false), "/p/User");
}

TEST(PresetDataIdPaths, RelativePath)
{
    PresetDataId id = UserLead();
    EXPECT_EQ(id.GetRelativePresetPath(), "Quarvel Connect/User/Bank A/Lead 1");
    for (int32_t none : {0, 102, 500}) {
        id.mInstrumentId = none;
        EXPECT_EQ(id.GetRelativePresetPath(), "User/Bank A/Lead 1") << none;
    }
    id.mIsFactory = true;
    EXPECT_EQ(id.GetRelativePresetPath(), "Factory/Bank A/Lead 1");
}

TEST_F(PresetIdentityLog, NamesThatWouldLeaveTheirFolderGiveNoPath)
{
    const struct {
        std::string pack;
        std::string name;
    } cases[] = {
        {"..", "Lead"},     {"Bank", ".."},       {"Bank/Sub", "Lead"}, {"Bank", "a\\b"}, {"Bank", "."},
        {"C:", "Lead"},     {"Bank", "C:evil"},  {"Bank", " .. "},     {"/abs", "Lead"},
        {"Bank", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        PresetDataId id = UserLead();
        id.mPack = c.pack;
        id.mName = c.name;
        EXPECT_EQ(id.BuildPresetPath("/presets", false), "") << c.pack << " " << c.name;
        EXPECT_EQ(id.GetRelativePresetPath(), "");
        const auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].mLevel, "error");
        EXPECT_EQ(lines[0].mMessage, "Unsafe pack or preset name in a preset path: " + id.ToString());
    }
    // Dots and blanks inside a name are fine.
    PresetDataId id = UserLead();
    id.mName = "Lead..2 (v1.5)";
    EXPECT_EQ(id.BuildPresetPath("/p", false), "/p/User/Bank A/Lead..2 (v1.5)");
}

TEST(PresetDataIdParts, TwoPartMulti)
{
    const struct {
        int32_t instrument;
        int32_t mode;
        int32_t part1;
        int32_t part2;
        bool twoPart;
        bool noPart;
    } cases[] = {
        {60, 1, 12, 9, true, false}, {1, 1, 12, 9, true, false},  {50, 1, 12, 9, false, false},
        {60, 0, 12, 9, false, false}, {60, 1, 12, 0, false, false}, {60, 1, 0, 0, false, true},
        {48, 0, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        PresetDataId id;
        id.mInstrumentId = c.instrument;
        id.mMode = c.mode;
        id.mInstrumentPart1 = c.part1;
        id.mInstrumentPart2 = c.part2;
        EXPECT_EQ(id.IsTwoPartMulti(), c.twoPart) << c.instrument << " " << c.mode;
        EXPECT_EQ(id.HasNoPartInstrument(), c.noPart);
    }
}

TEST(PresetDataInstruments, ResolveInstrumentId)
{
    auto container = [](int32_t part1, int32_t part2, std::vector<int32_t> children) {
        PresetData data;
        data.mId.mInstrumentId = 60;
        data.mId.mMode = 1;
        data.mId.mInstrumentPart1 = part1;
        data.mId.mInstrumentPart2 = part2;
        for (int32_t child : children) {
            data.mSlots.emplace_back();
            data.mSlots.back().mInstrumentId = child;
        }
        return data;
    };
    EXPECT_EQ(container(12, 0, {}).ResolveInstrumentId(), 12);
    EXPECT_EQ(container(0, 9, {}).ResolveInstrumentId(), 9);
    EXPECT_EQ(container(12, 9, {}).ResolveInstrumentId(), 48);
    EXPECT_EQ(container(0, 0, {12}).ResolveInstrumentId(), 0);
    EXPECT_EQ(container(0, 0, {12, 9}).ResolveInstrumentId(), 12);
    EXPECT_EQ(container(0, 0, {0, 9}).ResolveInstrumentId(), 9);
    PresetData single = container(12, 9, {});
    single.mId.mMode = 0;
    EXPECT_EQ(single.ResolveInstrumentId(), 12);
    single.mId.mInstrumentId = 50;
    single.mId.mMode = 1;
    EXPECT_EQ(single.ResolveInstrumentId(), 12); // 50 is no two-part multi
    single.mId.mInstrumentId = 22;
    EXPECT_EQ(single.ResolveInstrumentId(), 22);
}

TEST(PresetDataInstruments, ResolveFirstSlotInstrumentId)
{
    PresetData data;
    data.mId.mInstrumentId = 60;
    EXPECT_EQ(data.ResolveFirstSlotInstrumentId(), 0);
    data.mSlots.resize(2);
    data.mSlots[0].mInstrumentId = 12;
    EXPECT_EQ(data.ResolveFirstSlotInstrumentId(), 12);
    data.mId.mMode = 1;
    EXPECT_EQ(data.ResolveFirstSlotInstrumentId(), 60);
    data.mId.mInstrumentId = 48;
    data.mId.mMode = 0;
    EXPECT_EQ(data.ResolveFirstSlotInstrumentId(), 48);
}

TEST_F(PresetIdentityLog, SlotInstrumentAndVariation)
{
    PresetData data;
    data.mId.mInstrumentId = 60;
    data.mId.mVariationIndex = -1;
    data.mSlots.resize(2);
    data.mSlots[0].mInstrumentId = 12;
    data.mSlots[0].mVariationIndex = -1;
    data.mSlots[1].mInstrumentId = 9;
    data.mSlots[1].mVariationIndex = 2;
    EXPECT_EQ(data.GetSlotInstrumentId(0), 60);
    EXPECT_EQ(data.GetSlotInstrumentId(1), 12);
    EXPECT_EQ(data.GetSlotInstrumentId(2), 9);
    EXPECT_EQ(data.GetSlotVariationIndex(0), -1);
    EXPECT_EQ(data.GetSlotVariationIndex(1), 0);
    EXPECT_EQ(data.GetSlotVariationIndex(2), 2);
    EXPECT_TRUE(TakeLines().empty());

    EXPECT_EQ(data.GetSlotInstrumentId(3), 0);
    EXPECT_EQ(data.GetSlotVariationIndex(3), -1);
    const LogLine expected{"preset", "info", "", "Cannot get instrument on slot 3 - only 2 slots availables"};
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{expected, expected}));
}

TEST(PresetDataInstruments, VariationIndexFromSlotParameter)
{
    // Instrument 79 has three variations, chosen by "Variations".
    const struct {
        float value;
        int32_t index;
    } cases[] = {{1.0f, 2}, {0.5f, 1}, {0.0f, 0}, {1.5f, 2}, {-0.5f, 0}, {0.34f, 1}};
    for (const auto& c : cases) {
        PresetData data;
        data.mId.mInstrumentId = 79;
        data.mParameters["Variations"] = c.value;
        EXPECT_TRUE(data.UpdateVariationIndexFromSlotParameter(0));
        EXPECT_EQ(data.mId.mVariationIndex, c.index) << c.value;
    }

    PresetData container;
    container.mId.mInstrumentId = 60;
    container.mId.mInstrumentPart1 = 79;
    container.mId.mInstrumentPart2 = 95; // two variations
    container.mSlots.resize(2);
    container.mParameters["_Slot1_Variations"] = 0.7f;
    container.mParameters["_Slot2_Variations"] = 0.7f;
    EXPECT_TRUE(container.UpdateVariationIndexFromSlotParameter(1));
    EXPECT_TRUE(container.UpdateVariationIndexFromSlotParameter(2));
    EXPECT_EQ(container.mId.mInstrumentPart1VariationIdx, 2);
    EXPECT_EQ(container.mSlots[0].mVariationIndex, 2);
    EXPECT_EQ(container.mId.mInstrumentPart2VariationIdx, 1);
    EXPECT_EQ(container.mSlots[1].mVariationIndex, 1);
    EXPECT_EQ(container.mId.mVariationIndex, -1);

    // Missing parameter: false and nothing changed; no variations: true.
    PresetData missing = container;
    missing.mParameters.clear();
    EXPECT_FALSE(missing.UpdateVariationIndexFromSlotParameter(1));
    EXPECT_EQ(missing.mId.mInstrumentPart1VariationIdx, container.mId.mInstrumentPart1VariationIdx);
    EXPECT_EQ(missing.mSlots, container.mSlots);
    PresetData plain;
    plain.mId.mInstrumentId = 48;
    EXPECT_TRUE(plain.UpdateVariationIndexFromSlotParameter(0));
    EXPECT_EQ(plain.mId.mVariationIndex, -1);
}

TEST(PresetDataIdHelpers, StampSonalithVersions)
{
    PresetDataId id;
    id.mIsFactory = true;
    StampSonalithVersions(22, id, true);
    EXPECT_EQ(id.mSonalithVersionFirst, "");
    EXPECT_EQ(id.mSonalithVersionLast, "");
    StampSonalithVersions(60, id, false);
    EXPECT_EQ(id.mSonalithVersionFirst, "3.1.1.1188");
    EXPECT_EQ(id.mSonalithVersionLast, "");
    id.mSonalithVersionFirst = "2.0";
    StampSonalithVersions(60, id, true);
    EXPECT_EQ(id.mSonalithVersionFirst, "2.0");
    EXPECT_EQ(id.mSonalithVersionLast, "3.1.1.1188");

    PresetDataId user;
    StampSonalithVersions(60, user, false);
    EXPECT_EQ(user.mSonalithVersionFirst, "");
    EXPECT_EQ(user.mSonalithVersionLast, "");
}

TEST(PresetDataIdHelpers, AddToListMap)
{
    CharacteristicsMap map;
    AddToListMap("Dark", "Mood", map);
    AddToListMap("Warm", "Mood", map);
    AddToListMap("Dark", "Mood", map);
    AddToListMap("Pop", "Genres", map);
    EXPECT_EQ(map, (CharacteristicsMap{{"Genres", {"Pop"}}, {"Mood", {"Dark", "Warm", "Dark"}}}));
}

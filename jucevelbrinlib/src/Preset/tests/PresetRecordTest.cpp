// The preset record and its identity: defaults, equality, attribute mirroring, paths.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "basictools/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Velbrin::JuceVelbrinLib;

TEST(PresetDataId, Defaults)
{
    const PresetDataId id;
    EXPECT_EQ(id.mType, "Unknown");
    EXPECT_EQ(id.mSubType, "Custom");
    EXPECT_EQ(id.mVariationIndex, -1);
    EXPECT_EQ(id.mHardwareVersion, -1);
    EXPECT_EQ(id.mIsInitPreset, -1);
    EXPECT_EQ(id.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(id.mInstrumentPart2VariationIdx, -1);
    EXPECT_EQ(id.mInstrumentPart1, 0);
    EXPECT_EQ(id.mInstrumentId, 0);
    EXPECT_EQ(id.mMode, 0);
    EXPECT_EQ(id.mPlaylistPreset, 0);
    EXPECT_EQ(id.mSaveTime, 0u);
    EXPECT_TRUE(id.mName.empty() && id.mPack.empty() && id.mTypeV2.empty() && id.mSubtypeV2.empty());
    EXPECT_FALSE(id.mIsFactory || id.mIsFavorite || id.mFromState || id.mRuntimeFlag1 || id.mRuntimeFlag2
                 || id.mOriginalFactory || id.mPlaylistPresetMappingInitialized);
    EXPECT_TRUE(id.mAttributes.empty() && id.mCharacteristics.empty() && id.mProductIds.empty());
}

TEST(PresetDataId, ConstructionFromPackNameTypeAndDesigner)
{
    const PresetDataId id("Pack", "Name", "Lead", "Ann");
    EXPECT_EQ(id.mPack, "Pack");
    EXPECT_EQ(id.mName, "Name");
    EXPECT_EQ(id.mTypeV2, "Lead");
    EXPECT_EQ(id.mSoundDesigner, "Ann");
    EXPECT_EQ(id.mType, "Unknown");
    EXPECT_EQ(id.mVariationIndex, -1);
}

TEST(PresetDataId, EqualityTakesSomeFieldsOnly)
{
    using Change = std::function<void(PresetDataId&)>;
    const struct {
        const char* field;
        Change change;
        bool staysEqual;
    } cases[] = {
        {"name", [](PresetDataId& id) { id.mName = "x"; }, false},
        {"sound designer", [](PresetDataId& id) { id.mSoundDesigner = "x"; }, false},
        {"pack", [](PresetDataId& id) { id.mPack = "x"; }, false},
        {"artist", [](PresetDataId& id) { id.mArtist = "x"; }, false},
        {"type", [](PresetDataId& id) { id.mTypeV2 = "x"; }, false},
        {"sub-type", [](PresetDataId& id) { id.mSubtypeV2 = "x"; }, false},
        {"instrument", [](PresetDataId& id) { id.mInstrumentId = 3; }, false},
        {"favourite", [](PresetDataId& id) { id.mIsFavorite = true; }, false},
        {"characteristics", [](PresetDataId& id) { id.mCharacteristics["M"] = {}; }, false},
        {"comment", [](PresetDataId& id) { id.mComment = "x"; }, false},
        {"factory", [](PresetDataId& id) { id.mIsFactory = true; }, false},
        {"save time", [](PresetDataId& id) { id.mSaveTime = 1; }, false},
        {"version", [](PresetDataId& id) { id.mVersion = "x"; }, false},
        {"legacy byte 1", [](PresetDataId& id) { id.mLegacyByte1 = 1; }, false},
        {"legacy byte 2", [](PresetDataId& id) { id.mLegacyByte2 = 1; }, false},
        {"legacy byte 3", [](PresetDataId& id) { id.mLegacyByte3 = 1; }, false},
        {"mode", [](PresetDataId& id) { id.mMode = 1; }, false},
        {"variation", [](PresetDataId& id) { id.mVariationIndex = 2; }, true},
        {"attributes", [](PresetDataId& id) { id.mAttributes["K"] = "v"; }, true},
        {"product ids", [](PresetDataId& id) { id.mProductIds = {1}; }, true},
        {"part instrument", [](PresetDataId& id) { id.mInstrumentPart1 = 4; }, true},
        {"legacy type", [](PresetDataId& id) { id.mType = "x"; }, true},
        {"legacy sub-type", [](PresetDataId& id) { id.mSubType = "x"; }, true},
        {"legacy characteristics", [](PresetDataId& id) { id.mLegacyCharacteristics = {"x"}; }, true},
        {"runtime text", [](PresetDataId& id) { id.mRuntimeText = "x"; }, true},
        {"hardware version", [](PresetDataId& id) { id.mHardwareVersion = 2; }, true},
    };
    for (const auto& c : cases) {
        PresetDataId changed;
        c.change(changed);
        EXPECT_EQ(changed == PresetDataId(), c.staysEqual) << c.field;
        EXPECT_EQ(changed != PresetDataId(), !c.staysEqual) << c.field;
    }
}

TEST(PresetDataId, CopiesKeepEveryField)
{
    PresetDataId id;
    id.mFromState = true;
    id.mRuntimeText = "r";
    id.mRuntimeFlag2 = true;
    id.mSubType = "s";
    const PresetDataId copy = id;
    EXPECT_TRUE(copy.mFromState);
    EXPECT_EQ(copy.mRuntimeText, "r");
    EXPECT_TRUE(copy.mRuntimeFlag2);
    EXPECT_EQ(copy.mSubType, "s");
    PresetDataId moved;
    moved = PresetDataId(id);
    EXPECT_EQ(moved.mRuntimeText, "r");
}

TEST(PresetDataId, MirroredAttributesAreWrittenOrRemoved)
{
    PresetDataId id;
    id.mAttributes = {{"Tags", "t"}, {"Other", "kept"}, {"Artist", "stale"}, {"SNVersionLast", "old"}};
    id.mPlaylistPreset = 3;
    id.mPlaylistPresetMappingInitialized = true;
    id.mInstrumentPart1 = 12;
    id.mInstrumentPart2VariationIdx = 0;
    id.mSonalithVersionFirst = "3.1";
    id.mOriginalPackName = "OP";
    id.mOriginalPresetName = "ON";
    id.mOriginalFactory = true;
    id.mSubtypeV2 = "Sub";
    id.mTypeV2 = "Typ";
    id.mCharacteristics = {{"Mood", {"Dark", "Warm"}}, {"Style", {}}};
    id.mIsInitPreset = 0;
    id.WriteMirroredAttributes();
    EXPECT_EQ(id.mAttributes, (std::map<std::string, std::string>{
                                  {"Characteristics", "Mood,Dark|Warm;Style,;"},
                                  {"InstrumentPart1", "12"},
                                  {"InstrumentPart2VariationIdx", "0"},
                                  {"IsInitPreset", "0"},
                                  {"OriginalFactory", "1"},
                                  {"OriginalPackName", "OP"},
                                  {"OriginalPresetName", "ON"},
                                  {"Other", "kept"},
                                  {"PlaylistPreset", "3"},
                                  {"PlaylistPresetMappingInitialized", "1"},
                                  {"SonalithVersionFirst", "3.1"},
                                  {"Subtype", "Sub"},
                                  {"Type", "Typ"},
                              }));

    PresetDataId back;
    back.mAttributes = id.mAttributes;
    back.ReadMirroredAttributes();
    EXPECT_EQ(back.mPlaylistPreset, 3);
    EXPECT_TRUE(back.mPlaylistPresetMappingInitialized);
    EXPECT_EQ(back.mInstrumentPart1, 12);
    EXPECT_EQ(back.mInstrumentPart2, 0);
    EXPECT_EQ(back.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(back.mInstrumentPart2VariationIdx, 0);
    EXPECT_EQ(back.mSonalithVersionFirst, "3.1");
    EXPECT_EQ(back.mSonalithVersionLast, "");
    EXPECT_TRUE(back.mOriginalFactory);
    EXPECT_EQ(back.mCharacteristics, id.mCharacteristics);
    EXPECT_EQ(back.mIsInitPreset, 0);
    EXPECT_EQ(back.mHardwareVersion, -1);
}

TEST(PresetDataId, NonPositivePlaylistNumberLeavesNoAttribute)
{
    for (int32_t number : {0, -4}) {
        PresetDataId id;
        id.mPlaylistPreset = number;
        id.WriteMirroredAttributes();
        EXPECT_EQ(id.mAttributes.count("PlaylistPreset"), 0u);
        id.ReadMirroredAttributes();
        EXPECT_EQ(id.mPlaylistPreset, 0);
    }
}

TEST(PresetDataId, ReadingMirroredAttributes)
{
    PresetDataId id;
    id.mCharacteristics = {{"Stale", {}}};
    id.mAttributes = {{"SNVersionFirst", "1.0"},      {"SNVersionLast", "1.1"}, {"SonalithVersionLast", "2.0"},
                      {"OriginalFactory", "0"},       {"PlaylistPresetMappingInitialized", "7"},
                      {"InstrumentPart2", " 60 tail"}, {"Tags", "x"}};
    id.ReadMirroredAttributes();
    // The current spelling wins over the older one.
    EXPECT_EQ(id.mSonalithVersionFirst, "1.0");
    EXPECT_EQ(id.mSonalithVersionLast, "2.0");
    EXPECT_FALSE(id.mOriginalFactory);
    EXPECT_TRUE(id.mPlaylistPresetMappingInitialized);
    EXPECT_EQ(id.mInstrumentPart2, 60);
    EXPECT_TRUE(id.mCharacteristics.empty());
    EXPECT_EQ(id.mAttributes.at("Tags"), "x");
}

TEST(PresetDataId, CharacteristicsText)
{
    const struct {
        const char* text;
        CharacteristicsMap expected;
    } cases[] = {
        {"Mood,Dark||Warm;;Genre;", {{"Mood", {"Dark", "Warm"}}, {"Genre", {}}}},
        {",Dark", {{"Dark", {}}}},
        {"Mood,Dark|Warm;Style,Pop;", {{"Mood", {"Dark", "Warm"}}, {"Style", {"Pop"}}}},
        {";;Mood,Dark;", {{"Mood", {"Dark"}}}},
        {"Mood;", {{"Mood", {}}}},
        {"Mood,A,B;", {{"Mood", {"A"}}}},
        {"Mood,A;Mood,B;", {{"Mood", {"B"}}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCharacteristics(c.text), c.expected) << c.text;
    EXPECT_EQ(EncodeCharacteristics({{"Mood", {"Dark", "Warm"}}, {"Style", {"Pop"}}}), "Mood,Dark|Warm;Style,Pop;");
    EXPECT_EQ(EncodeCharacteristics({{"Mood", {}}}), "Mood,;");
}

TEST(PresetDataId, BuildPresetPath)
{
    PresetDataId id;
    id.mPack = "Bank A";
    id.mName = "Lead 1";
    EXPECT_EQ(id.BuildPresetPath("C:\\Presets\\Quarvel Connect", false), "C:/Presets/Quarvel Connect/User/Bank A/Lead 1");
    EXPECT_EQ(id.BuildPresetPath("/data/", true), "/data/Factory/Bank A/Lead 1");
    EXPECT_EQ(id.BuildPresetPath("", false), "User/Bank A/Lead 1");
    id.mPack.clear();
    EXPECT_EQ(id.BuildPresetPath("prefix", false), "prefix/User/Lead 1");
}

TEST(PresetData, ConstructionAndTextParameters)
{
    PresetDataId id;
    id.mName = "N";
    const PresetData data = PresetDataFromId(id);
    EXPECT_EQ(data.mId.mName, "N");
    EXPECT_TRUE(data.mParameters.empty() && data.mStringParameters.empty() && data.mSlots.empty()
                && data.mSlotParts.empty());
    PresetData edited;
    edited.SetStringParameter("T", "a");
    edited.SetStringParameter("T", "b");
    EXPECT_EQ(edited.mStringParameters, (PresetStringParameterMap{{"T", "b"}}));
}

namespace {

// Collects what the comparisons log on "preset".
class PresetLogTest : public Velbrin::Testing::LogFixture {
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        Configure(FileConfiguration("preset info\n"));
        Log()->SetOutput(&mSink);
    }
    void TearDown() override
    {
        Log()->SetOutput(nullptr);
        LogFixture::TearDown();
    }
    // The messages written, each the text after the level column.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> messages;
        const std::vector<std::string> lines = mSink.Lines();
        for (std::size_t i = mTaken; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_NE(line.find("preset"), std::string::npos) << line;
            EXPECT_NE(line.find("info"), std::string::npos) << line;
            const auto at = line.find("Preset are different");
            messages.push_back(at == std::string::npos ? line : line.substr(at, line.find('\n', at) - at));
        }
        mTaken = lines.size();
        return messages;
    }

    Velbrin::Testing::CollectingSink mSink;
    std::size_t mTaken = 0;
};

} // namespace

TEST_F(PresetLogTest, ParameterMapComparison)
{
    const struct {
        PresetParameterMap first;
        PresetParameterMap second;
        bool equal;
        std::vector<std::string> logged;
    } cases[] = {
        {{{"A", 0.5f}}, {{"A", 0.500005f}}, true, {}},
        {{{"A", 0.5f}}, {{"A", 0.50002f}}, false, {"Preset are different A : 0.5 =/= A : 0.50002"}},
        {{{"A", 0.5f}, {"C", 1.0f}}, {{"B", 0.5f}, {"C", 2.0f}}, false, {"Preset are different A : 0.5 =/= B : 0.5"}},
        {{{"A", 0.5f}, {"B", 1.0f}}, {{"A", 0.5f}}, false, {}},
        {{}, {}, true, {}},
        {{{"A", std::numeric_limits<float>::quiet_NaN()}}, {{"A", 0.0f}}, false, {"Preset are different A : nan =/= A : 0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParameterMapsEqual(c.first, c.second), c.equal);
        EXPECT_EQ(TakeMessages(), c.logged);
    }
    PresetData first;
    first.mParameters["Cut"] = 0.25f;
    PresetData second = first;
    second.mParameters["Cut"] = 0.75f;
    EXPECT_TRUE(first != second);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Preset are different Cut : 0.25 =/= Cut : 0.75"}));
}

TEST(PresetData, WholeRecordComparison)
{
    using Change = std::function<void(PresetData&)>;
    const struct {
        const char* what;
        Change change;
        bool differs;
    } cases[] = {
        {"nothing", [](PresetData&) {}, false},
        {"tiny float change", [](PresetData& d) { d.mParameters["A"] += 0.000001f; }, false},
        {"float change", [](PresetData& d) { d.mParameters["A"] += 0.0001f; }, true},
        {"extra float", [](PresetData& d) { d.mParameters["Z"] = 0.0f; }, true},
        {"text value", [](PresetData& d) { d.mStringParameters["T"] = "u"; }, true},
        {"identity", [](PresetData& d) { d.mId.mComment = "c"; }, true},
        {"ignored identity field", [](PresetData& d) { d.mId.mVariationIndex = 4; }, false},
        {"slot identity", [](PresetData& d) { d.mSlots[0].mName = "x"; }, true},
        {"slot count", [](PresetData& d) { d.mSlots.emplace_back(); }, true},
        {"part identity", [](PresetData& d) { d.mSlotParts[0][0].mPack = "x"; }, true},
        {"part list length", [](PresetData& d) { d.mSlotParts[0].emplace_back(); }, true},
    };
    PresetData base;
    base.mParameters["A"] = 0.5f;
    base.mStringParameters["T"] = "t";
    base.mSlots.resize(1);
    base.mSlotParts = {{PresetDataId()}};
    for (const auto& c : cases) {
        PresetData changed = base;
        c.change(changed);
        EXPECT_EQ(changed != base, c.differs) << c.what;
        EXPECT_EQ(base != changed, c.differs) << c.what;
    }
}

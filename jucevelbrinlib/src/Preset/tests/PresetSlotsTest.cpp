// Single presets into and out of the slots of multi presets, and the slot template.
#include "jucevelbrinlib/src/Preset/MappingText.h"
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;

namespace {

std::string Mapping(int32_t n)
{
    return MappingNumberText(static_cast<uint32_t>(n));
}

PresetData SingleLead()
{
    PresetData data;
    data.mId.mName = "Lead";
    data.mId.mPack = "Bank A";
    data.mId.mInstrumentId = 12;
    data.mId.mVariationIndex = 1;
    data.mId.mVersion = "2.0.0";
    data.mParameters = {{"Cutoff", 0.25f}, {"Res", 0.5f}};
    data.mStringParameters = {{"__HW_Mapped__0", Mapping(3)}, {"__HW_Mapped__1", Mapping(-1)}, {"Text", "abc"},
                              {"__HW_Mapped__2", "xy"}};
    return data;
}

class PresetSlots : public Test::PresetLogFixture {
protected:
    std::vector<LogLine> Errors()
    {
        std::vector<LogLine> errors;
        for (const LogLine& line : TakeLines())
            if (line.mMessage != "VERSION_STRING not defined !")
                errors.push_back(line);
        return errors;
    }
};

} // namespace

TEST_F(PresetSlots, SingleToSlotOneAndBack)
{
    const PresetData single = SingleLead();
    PresetData data = single;
    ASSERT_TRUE(data.ConvertPresetToSonalithSlot(1, 1));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "ConvertPresetToSonalithSlot",
                                                 "VERSION_STRING not defined !"}}));
    EXPECT_EQ(data.mId.mInstrumentId, 60);
    EXPECT_EQ(data.mId.mMode, 1);
    EXPECT_EQ(data.mId.mVersion, "5");
    EXPECT_EQ(data.mId.mName, "Lead");
    EXPECT_EQ(data.mId.mInstrumentPart1, 12);
    EXPECT_EQ(data.mId.mInstrumentPart1VariationIdx, 1);
    EXPECT_EQ(data.mId.mInstrumentPart2, 0);
    ASSERT_EQ(data.mSlots.size(), 2u);
    EXPECT_EQ(data.mSlots[0].mName, "Lead");
    EXPECT_EQ(data.mSlots[0].mVersion, "2.0.0");
    EXPECT_EQ(data.mSlots[1], PresetDataId());
    EXPECT_EQ(data.mSlotParts, (std::vector<std::vector<PresetDataId>>{{}, {}}));
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"_Slot1_Cutoff", 0.25f}, {"_Slot1_Res", 0.5f}}));
    // Slot 1 keeps hardware mappings as they are.
    EXPECT_EQ(data.mStringParameters.at("_Slot1___HW_Mapped__0"), Mapping(3));

    ASSERT_TRUE(data.ConvertSonalithSlotToPluginSingle(1, false));
    EXPECT_EQ(data.mId, single.mId);
    EXPECT_EQ(data.mParameters, single.mParameters);
    EXPECT_EQ(data.mStringParameters, single.mStringParameters);
    EXPECT_TRUE(data.mSlots.empty());
    EXPECT_TRUE(data.mSlotParts.empty());
}

TEST_F(PresetSlots, SlotTwoShiftsHardwareMappings)
{
    PresetData data = SingleLead();
    data.mSlots.resize(1);
    data.mSlots[0].mName = "own child";
    ASSERT_TRUE(data.ConvertPresetToSonalithSlot(2, 2));
    EXPECT_EQ(data.mId.mMode, 2);
    EXPECT_EQ(data.mId.mInstrumentPart2, 12);
    EXPECT_EQ(data.mId.mInstrumentPart2VariationIdx, 1);
    EXPECT_EQ(data.mId.mInstrumentPart1, 0);
    EXPECT_EQ(data.mSlots[0], PresetDataId());
    EXPECT_EQ(data.mSlotParts[1].size(), 1u);
    EXPECT_EQ(data.mSlotParts[1][0].mName, "own child");
    EXPECT_EQ(data.mStringParameters.at("_Slot2___HW_Mapped__0"), Mapping(23));
    EXPECT_EQ(data.mStringParameters.at("_Slot2___HW_Mapped__1"), Mapping(-1));
    EXPECT_EQ(data.mStringParameters.at("_Slot2_Text"), "abc");
    // Too short to hold a number: left as it is.
    EXPECT_EQ(data.mStringParameters.at("_Slot2___HW_Mapped__2"), "xy");

    data.mId.mMode = 1;
    ASSERT_TRUE(data.ConvertSonalithSlotToPluginSingle(2, false));
    EXPECT_EQ(data.mStringParameters.at("__HW_Mapped__0"), Mapping(3));
    EXPECT_EQ(data.mStringParameters.at("__HW_Mapped__1"), Mapping(-1));
    EXPECT_EQ(data.mStringParameters.at("__HW_Mapped__2"), "xy");
    EXPECT_EQ(data.mSlots.size(), 1u);
    EXPECT_EQ(data.mSlots[0].mName, "own child");
}

TEST_F(PresetSlots, OnlyKeysThatStartWithTheFullMappingNameAreShifted)
{
    PresetData data;
    data.mId.mInstrumentId = 12;
    data.mStringParameters = {{"__HW_Mapped__", Mapping(1)}, {"__HW_Mapped_", Mapping(1)}, {"x__HW_Mapped__1", Mapping(1)}};
    ASSERT_TRUE(data.ConvertPresetToSonalithSlot(2, 1));
    EXPECT_EQ(data.mStringParameters.at("_Slot2___HW_Mapped__"), Mapping(21));
    EXPECT_EQ(data.mStringParameters.at("_Slot2___HW_Mapped_"), Mapping(1));
    EXPECT_EQ(data.mStringParameters.at("_Slot2_x__HW_Mapped__1"), Mapping(1));
}

TEST_F(PresetSlots, ConversionRefusals)
{
    PresetData data = SingleLead();
    const std::string text = data.mId.ToString();
    EXPECT_FALSE(data.ConvertPresetToSonalithSlot(0, 1));
    EXPECT_FALSE(data.ConvertPresetToSonalithSlot(3, 1));
    EXPECT_EQ(Errors(), (std::vector<LogLine>{
                            {"preset", "info", "", "Cannot load a preset on slot 0 " + text},
                            {"preset", "error", "ConvertPresetToSonalithSlot",
                             "Cannot convert on slot bigger than 2 (sonalith slots nb)" + text},
                        }));
    EXPECT_TRUE(data == SingleLead());

    EXPECT_FALSE(data.ConvertSonalithSlotToPluginSingle(1, false));
    EXPECT_EQ(Errors(), (std::vector<LogLine>{{"preset", "error", "ConvertSonalithSlotToPluginSingle",
                                               "Can convert ONLY sonalith - " + text}}));

    PresetData container = SingleLead();
    container.ConvertPresetToSonalithSlot(1, 0);
    container.mSlots.pop_back();
    const PresetData before = container;
    const std::string containerText = container.mId.ToString();
    EXPECT_FALSE(container.ConvertSonalithSlotToPluginSingle(0, false));
    EXPECT_FALSE(container.ConvertSonalithSlotToPluginSingle(2, false));
    container.mId.mMode = 1;
    EXPECT_FALSE(container.ConvertSonalithSlotToPluginSingle(2, false));
    const std::string multiText = container.mId.ToString();
    container.mId.mMode = 0;
    EXPECT_EQ(Errors(), (std::vector<LogLine>{
                            {"preset", "info", "", "Cannot convert slot 0 (Not supported) - " + containerText},
                            {"preset", "error", "ConvertSonalithSlotToPluginSingle",
                             "Cannot convert slot 2 as the current slot is a Single - " + containerText},
                            {"preset", "error", "ConvertSonalithSlotToPluginSingle",
                             "Trying to extract slot 2 to single when preset only has 1 children - " + multiText},
                        }));
    EXPECT_TRUE(container == before);
    // A single-mode container converts its slot 1.
    EXPECT_TRUE(container.ConvertSonalithSlotToPluginSingle(1, false));
    EXPECT_EQ(container.mId.mName, "Lead");
}

TEST_F(PresetSlots, KeepNameUnlessTwoPartMulti)
{
    PresetData data = SingleLead();
    data.ConvertPresetToSonalithSlot(1, 1);
    data.mId.mName = "Container";
    PresetData kept = data;
    ASSERT_TRUE(kept.ConvertSonalithSlotToPluginSingle(1, true));
    EXPECT_EQ(kept.mId.mName, "Container");

    data.mId.mInstrumentPart2 = 9;
    PresetData twoPart = data;
    ASSERT_TRUE(twoPart.ConvertSonalithSlotToPluginSingle(1, true));
    EXPECT_EQ(twoPart.mId.mName, "Lead");
    // A two-part container of id 50 is no two-part multi: its name stays.
    data.mId.mInstrumentId = 50;
    ASSERT_TRUE(data.ConvertSonalithSlotToPluginSingle(1, true));
    EXPECT_EQ(data.mId.mName, "Container");
}

TEST_F(PresetSlots, ExtractionDropsOtherSlotsAndContainerKeys)
{
    PresetData data;
    data.mId.mInstrumentId = 60;
    data.mId.mMode = 1;
    data.mSlots.resize(2);
    data.mSlots[1].mName = "second";
    data.mSlotParts = {{}, {PresetDataId(), PresetDataId(), PresetDataId()}};
    data.mParameters = {{"FX1_SELECTOR", 0.5f}, {"_Slot1_A", 0.1f}, {"_Slot2_A", 0.2f}, {"_Slot2_B", 0.3f}};
    ASSERT_TRUE(data.ConvertSonalithSlotToPluginSingle(2, false));
    EXPECT_EQ(data.mId.mName, "second");
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"A", 0.2f}, {"B", 0.3f}}));
    EXPECT_EQ(data.mSlots.size(), 3u);
    EXPECT_EQ(data.mSlotParts.size(), 3u);
}

TEST_F(PresetSlots, ReplaceSlot)
{
    PresetData container = SingleLead();
    container.ConvertPresetToSonalithSlot(1, 1);
    container.mParameters["FX1_SELECTOR"] = 0.25f;
    container.mParameters["_Slot2_Old"] = 1.0f;
    TakeLines();

    PresetData source = SingleLead();
    source.mId.mName = "Bass";
    source.mId.mInstrumentId = 9;
    source.mId.mVariationIndex = 4;
    source.mSlots.resize(3);
    ASSERT_TRUE(container.ReplaceSonalithSlotWithPluginSingle(source, 2));
    EXPECT_EQ(container.mSlots[1].mName, "Bass");
    EXPECT_EQ(container.mSlotParts[1].size(), 3u);
    EXPECT_EQ(container.mId.mInstrumentPart2, 9);
    EXPECT_EQ(container.mId.mInstrumentPart2VariationIdx, 4);
    EXPECT_EQ(container.mId.mInstrumentPart1, 12);
    EXPECT_EQ(container.mParameters.count("_Slot2_Old"), 0u);
    EXPECT_EQ(container.mParameters.at("_Slot2_Cutoff"), 0.25f);
    EXPECT_EQ(container.mParameters.at("_Slot1_Cutoff"), 0.25f);
    EXPECT_EQ(container.mParameters.at("FX1_SELECTOR"), 0.25f);
    // No shift of hardware mappings when a slot is replaced.
    EXPECT_EQ(container.mStringParameters.at("_Slot2___HW_Mapped__0"), Mapping(3));

    const std::string text = container.mId.ToString();
    const PresetData before = container;
    EXPECT_FALSE(container.ReplaceSonalithSlotWithPluginSingle(source, 0));
    EXPECT_FALSE(container.ReplaceSonalithSlotWithPluginSingle(source, 3));
    PresetData sonalith = source;
    sonalith.mId.mInstrumentId = 60;
    EXPECT_FALSE(container.ReplaceSonalithSlotWithPluginSingle(sonalith, 1));
    container.mId.mMode = 0;
    const std::string singleText = container.mId.ToString();
    EXPECT_FALSE(container.ReplaceSonalithSlotWithPluginSingle(source, 1));
    container.mId.mMode = 1;
    container.mId.mInstrumentId = 1;
    const std::string otherText = container.mId.ToString();
    EXPECT_FALSE(container.ReplaceSonalithSlotWithPluginSingle(source, 1));
    container.mId.mInstrumentId = 60;
    EXPECT_TRUE(container == before);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], (LogLine{"preset", "info", "", "Cannot load a preset on slot 0 " + text}));
    EXPECT_EQ(errors[1].mMessage, "Cannot convert on slot bigger than 2 (sonalith slots nb)" + text);
    EXPECT_EQ(errors[2].mMessage, "Must replace an sonalith slot with a single instrument preset data source." + text);
    EXPECT_EQ(errors[3].mMessage, "Sonalith presets must have eMode_Multi." + singleText);
    EXPECT_EQ(errors[4].mMessage, "Cannot replace a slot in a preset that is not an sonalith preset." + otherText);

    // A container with fewer than two slots grows to two.
    PresetData small;
    small.mId.mInstrumentId = 60;
    small.mId.mMode = 1;
    ASSERT_TRUE(small.ReplaceSonalithSlotWithPluginSingle(source, 1));
    EXPECT_EQ(small.mSlots.size(), 2u);
    EXPECT_EQ(small.mSlotParts.size(), 2u);
}

TEST_F(PresetSlots, RemoveSlot)
{
    PresetData data = SingleLead();
    data.ConvertPresetToSonalithSlot(1, 1);
    PresetData second = SingleLead();
    second.mId.mInstrumentId = 9;
    data.ReplaceSonalithSlotWithPluginSingle(second, 2);
    data.mParameters["FX1_SELECTOR"] = 0.5f;
    data.mSlotParts[0] = {PresetDataId()};
    TakeLines();

    ASSERT_TRUE(data.RemoveSlot(1));
    EXPECT_EQ(data.mId.mInstrumentPart1, 0);
    EXPECT_EQ(data.mId.mInstrumentPart1VariationIdx, -1);
    EXPECT_EQ(data.mId.mInstrumentPart2, 9);
    EXPECT_EQ(data.mSlots.size(), 2u);
    EXPECT_EQ(data.mSlots[0], PresetDataId());
    EXPECT_TRUE(data.mSlotParts[0].empty());
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"FX1_SELECTOR", 0.5f}, {"_Slot2_Cutoff", 0.25f}, {"_Slot2_Res", 0.5f}}));

    const std::string text = data.mId.ToString();
    EXPECT_FALSE(data.RemoveSlot(0));
    EXPECT_FALSE(data.RemoveSlot(3));
    PresetData single = SingleLead();
    EXPECT_FALSE(single.RemoveSlot(1));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], (LogLine{"preset", "error", "RemoveSlot", "This preset is a Single - cannot remove slot - " + text}));
    EXPECT_EQ(errors[1].mMessage, "Trying to remove slot 3 when preset only has 2 children - " + text);
    EXPECT_EQ(errors[2].mMessage, "Can remove slot ONLY on sonalith - " + single.mId.ToString());
}

TEST_F(PresetSlots, ChildXToChildY)
{
    PresetData data;
    data.mId.mInstrumentId = 13;
    data.mParameters = {{"Voice0_A", 0.1f}, {"Voice1_A", 0.2f}, {"Voice1_B", 0.3f}, {"Global", 1.0f}};
    data.mStringParameters = {{"Voice1_T", "t"}, {"Voice2_T", "u"}};
    data.mSlots.resize(1);
    EXPECT_FALSE(data.ConvertPresetChildXToChildY(1, 1));
    EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "info", "", "Do not convert when src and dest are identical"}}));
    ASSERT_TRUE(data.ConvertPresetChildXToChildY(0, 3));
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"Voice4_A", 0.2f}, {"Voice4_B", 0.3f}}));
    EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"Voice4_T", "t"}}));
    EXPECT_EQ(data.mSlots.size(), 1u);

    for (int32_t instrument : {60, 48, 1}) {
        PresetData other;
        other.mId.mInstrumentId = instrument;
        other.mParameters["_Slot1_A"] = 1.0f;
        EXPECT_FALSE(other.ConvertPresetChildXToChildY(0, 1));
        EXPECT_EQ(other.mParameters.size(), 1u);
        EXPECT_EQ(TakeLines(), (std::vector<LogLine>{{"preset", "error", "ConvertPresetChildXToChildY",
                                                     "Cannot convert slot when no instrument specified - "
                                                         + other.mId.ToString()}}));
    }
}

TEST_F(PresetSlots, FxSelectors)
{
    PresetData data;
    data.mId.mInstrumentId = 60;
    EXPECT_FALSE(data.SetFxSelectorsFromFirstSlot());
    data.mSlots.resize(2);
    ASSERT_TRUE(data.SetFxSelectorsFromFirstSlot());
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"FX1_SELECTOR", 0.0f}, {"FX2_SELECTOR", 0.0f}}));

    const struct {
        int32_t instrument;
        float first;
        float second;
    } cases[] = {
        {9, 6.0f * 0.083333336f, 4.0f * 0.083333336f},
        {12, 0.5f, 0.33333334f},
        {48, 0.4166667f, 0.5833334f}, // not in the table: 5 and 7
        {200, 0.4166667f, 0.5833334f},
    };
    for (const auto& c : cases) {
        data.mSlots[0].mInstrumentId = c.instrument;
        ASSERT_TRUE(data.SetFxSelectorsFromFirstSlot());
        EXPECT_EQ(data.mParameters.at("FX1_SELECTOR"), c.first) << c.instrument;
        EXPECT_EQ(data.mParameters.at("FX2_SELECTOR"), c.second) << c.instrument;
    }
    // One unit in the last place above 5/12 and 7/12.
    EXPECT_EQ(data.mParameters.at("FX1_SELECTOR"), std::nextafter(5.0f / 12.0f, 1.0f));
    EXPECT_EQ(data.mParameters.at("FX2_SELECTOR"), std::nextafter(7.0f / 12.0f, 1.0f));
    data.mId.mInstrumentId = 1;
    EXPECT_FALSE(data.SetFxSelectorsFromFirstSlot());
}

TEST(PresetSlotOperations, VariationIndexFromParameter)
{
    const struct {
        int32_t instrument;
        std::optional<float> value;
        bool result;
        int32_t index;
    } cases[] = {
        {79, 1.0f, true, 2},  {79, 0.49f, true, 1}, {79, -1.0f, true, 0}, {79, std::nullopt, false, 0},
        {48, std::nullopt, true, 0}, {26, 0.99f, true, 2},
    };
    for (const auto& c : cases) {
        PresetData data;
        data.mId.mInstrumentId = c.instrument;
        if (c.value)
            data.mParameters[c.instrument == 26 ? "Voice0_EditMode" : "Variations"] = *c.value;
        EXPECT_EQ(data.UpdateVariationIndexFromParameter(), c.result) << c.instrument;
        EXPECT_EQ(data.mId.mVariationIndex, c.index) << c.instrument;
    }
    // Instrument 7 (no variations) takes its mode from the index.
    PresetData seven;
    seven.mId.mInstrumentId = 7;
    seven.mId.mMode = 1;
    EXPECT_TRUE(seven.UpdateVariationIndexFromParameter());
    EXPECT_EQ(seven.mId.mMode, 0);
}

TEST(PresetSlotOperations, RemoveParameters)
{
    PresetData data;
    data.mParameters = {{"A", 1.0f}, {"B", 2.0f}};
    data.mStringParameters = {{"A", "a"}, {"T", "t"}};
    EXPECT_FALSE(data.RemoveParameters({"X"}, {"Y"}));
    EXPECT_TRUE(data.RemoveParameters({"A", "X"}, {"T"}));
    EXPECT_EQ(data.mParameters, (PresetParameterMap{{"B", 2.0f}}));
    EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"A", "a"}}));
    EXPECT_TRUE(data.RemoveParameters({}, {"A"}));
}

TEST(PresetSlotTemplate, SlotZero)
{
    PresetData source;
    source.mId.mName = "Source";
    source.mParameters["A"] = 1.0f;
    source.mSlots.resize(12);
    source.mSlots[0].mName = "kept";
    PresetDataId id;
    id.mName = "Placed";
    id.mRuntimeFlag1 = id.mRuntimeFlag2 = true;

    const PresetData voices = MakePresetDataForSlot(id, source, 0, 26);
    EXPECT_EQ(voices.mId.mName, "Placed");
    EXPECT_EQ(voices.mId.mInstrumentId, 26);
    EXPECT_EQ(voices.mId.mMode, 1);
    EXPECT_FALSE(voices.mId.mRuntimeFlag1 || voices.mId.mRuntimeFlag2);
    EXPECT_TRUE(voices.mParameters.empty());
    ASSERT_EQ(voices.mSlots.size(), 10u);
    EXPECT_EQ(voices.mSlots[0].mName, "kept");
    for (const PresetDataId& child : voices.mSlots) {
        EXPECT_EQ(child.mMode, 0);
        EXPECT_EQ(child.mInstrumentId, 26);
    }

    // Sonalith children keep their own instrument; a single record keeps its children.
    id.mMode = 1;
    const PresetData multi = MakePresetDataForSlot(id, source, 0, 60);
    ASSERT_EQ(multi.mSlots.size(), 2u);
    EXPECT_EQ(multi.mSlots[1].mInstrumentId, 0);
    id.mMode = 0;
    EXPECT_EQ(MakePresetDataForSlot(id, source, 0, 60).mSlots.size(), 12u);
    EXPECT_EQ(MakePresetDataForSlot(id, source, 0, 48).mSlots.size(), 12u);
}

TEST(PresetSlotTemplate, SlotK)
{
    PresetData source;
    source.mId.mName = "Container";
    source.mId.mMode = 1;
    source.mId.mInstrumentId = 60;
    source.mSlots.resize(2);
    source.mSlotParts.resize(2);
    source.mId.mRuntimeFlag1 = true;
    PresetDataId id;
    id.mName = "Placed";

    const PresetData multi = MakePresetDataForSlot(id, source, 2, 48);
    EXPECT_EQ(multi.mId.mName, "Container");
    EXPECT_FALSE(multi.mId.mRuntimeFlag1);
    EXPECT_EQ(multi.mSlots[1].mName, "Placed");
    EXPECT_EQ(multi.mSlots[0], PresetDataId());

    source.mId.mMode = 0;
    const PresetData single = MakePresetDataForSlot(id, source, 1, 48);
    EXPECT_EQ(single.mId.mName, "Placed");
    EXPECT_EQ(single.mId.mInstrumentId, 60);
    EXPECT_EQ(single.mId.mMode, 0);
    EXPECT_EQ(single.mSlots[0].mName, "Placed");

    PresetData empty;
    try {
        MakePresetDataForSlot(id, empty, 1, 48);
        FAIL() << "no out-of-range error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
}

// The validator's automatic repairs: characteristics, type from subtype, macro ranges.
#include "jucevelbrinlib/src/Preset/PresetValidationFixes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Velbrin::JuceVelbrinLib;

namespace {

PresetDataId IdentityOf(int32_t instrumentId)
{
    PresetDataId id;
    id.mInstrumentId = instrumentId;
    return id;
}

PresetData PresetOf(int32_t instrumentId)
{
    return PresetData(IdentityOf(instrumentId));
}

constexpr int32_t kEffect = 20;

} // namespace

TEST(PresetValidationFixes, RemoveUnauthorizedCharacteristicsOfAnInstrument)
{
    PresetDataId id = IdentityOf(48);
    id.mCharacteristics = {
        {"Genres", {"Dub / Reggae", "Techno", "Dub/Reggae", "Techno", "Neo-Classical"}},
        {"Styles", {"Shimmer", "Lush"}}, // effect styles only
        {"Characteristics", {"Ad Libs", " Ad Libs"}},
        {"Mood", {"Dark", "Anything"}}, // a category the table does not know
    };
    EXPECT_TRUE(RemoveUnauthorizedCharacteristics(id));
    const CharacteristicsMap expected = {
        {"Genres", {"Techno", "Dub/Reggae", "Techno"}},
        {"Styles", {}},
        {"Characteristics", {" Ad Libs"}},
        {"Mood", {"Dark", "Anything"}},
    };
    EXPECT_EQ(id.mCharacteristics, expected);
    // Nothing to drop: unchanged, still true.
    EXPECT_TRUE(RemoveUnauthorizedCharacteristics(id));
    EXPECT_EQ(id.mCharacteristics, expected);
}

TEST(PresetValidationFixes, RemoveUnauthorizedCharacteristicsOfAnEffect)
{
    PresetDataId id = IdentityOf(kEffect);
    id.mCharacteristics = {{"Genres", {"Dub / Reggae", "Dub/Reggae", "Latin"}}, {"Styles", {"Shimmer", "Acid"}}};
    EXPECT_TRUE(RemoveUnauthorizedCharacteristics(id));
    EXPECT_EQ(id.mCharacteristics,
              (CharacteristicsMap{{"Genres", {"Dub / Reggae"}}, {"Styles", {"Shimmer"}}}));
}

TEST(PresetValidationFixes, ForceTypeFromSubtype)
{
    struct Case {
        int32_t instrument;
        std::string type;
        std::string subtype;
        bool changed;
        std::string expectedType;
    };
    const Case cases[] = {
        {48, "Pad", "Sub Bass", true, "Bass"},
        {48, "Bass", "Sub Bass", false, "Bass"}, // listed under the current type only
        {48, "Pad", "Unknown Subtype", false, "Pad"},
        {48, "Pad", "sub bass", false, "Pad"}, // exact comparison
        {48, "", "Tinecord", true, "Electric Piano"},
        // Effects use the effect table; a subtype under two types takes the first other one.
        {kEffect, "Reverb", "Doubler", true, "Delay"},
        {kEffect, "Delay", "Doubler", true, "Pitch"},
        {kEffect, "Pitch", "Doubler", true, "Delay"},
        {kEffect, "Custom", "Template", true, "Other"},
        {kEffect, "Bass", "Sub Bass", true, "Other"},
        // An instrument preset is not matched against the effect table.
        {48, "Pad", "Plate", false, "Pad"},
        {102, "Pad", "Plate", false, "Pad"},
    };
    for (const Case& c : cases) {
        PresetDataId id = IdentityOf(c.instrument);
        id.mTypeV2 = c.type;
        id.mSubtypeV2 = c.subtype;
        EXPECT_EQ(ForceTypeFromSubtype(id), c.changed) << c.instrument << " " << c.type << " " << c.subtype;
        EXPECT_EQ(id.mTypeV2, c.expectedType) << c.instrument << " " << c.type << " " << c.subtype;
        EXPECT_EQ(id.mSubtypeV2, c.subtype);
    }
}

TEST(PresetValidationFixes, MacroRangeBelowZero)
{
    PresetData preset = PresetOf(48);
    preset.SetStringParameter("Macro1_Mapped1", std::string("\x05\x00\x00\x00", 4));
    preset.mParameters["Macro1_MinValue1"] = -0.5f;
    preset.mParameters["Macro1_MaxValue1"] = 1.0f;
    preset.mParameters["__Macro1"] = 0.5f;
    EXPECT_TRUE(FixMacroMinMax(preset));
    EXPECT_EQ(preset.mParameters["Macro1_MinValue1"], 0.0f);
    EXPECT_EQ(preset.mParameters["Macro1_MaxValue1"], 1.0f);
    EXPECT_FLOAT_EQ(preset.mParameters["__Macro1"], 0.25f);
    // Nothing left to repair.
    EXPECT_FALSE(FixMacroMinMax(preset));
}

TEST(PresetValidationFixes, MacroRangeAboveOne)
{
    PresetData preset = PresetOf(48);
    preset.SetStringParameter("Macro2_Mapped1", "x");
    preset.mParameters["Macro2_MinValue1"] = 0.0f;
    preset.mParameters["Macro2_MaxValue1"] = 1.5f;
    preset.mParameters["__Macro2"] = 0.5f;
    EXPECT_TRUE(FixMacroMinMax(preset));
    EXPECT_EQ(preset.mParameters["Macro2_MaxValue1"], 1.0f);
    EXPECT_FLOAT_EQ(preset.mParameters["__Macro2"], 0.75f);
}

TEST(PresetValidationFixes, MacroValueAssumedAndCreated)
{
    PresetData preset = PresetOf(48);
    preset.mParameters["Macro3_MinValue1"] = -1.0f; // no mapping text: mapping 1 is examined
    EXPECT_TRUE(FixMacroMinMax(preset));
    ASSERT_EQ(preset.mParameters.count("__Macro3"), 1u);
    EXPECT_FLOAT_EQ(preset.mParameters["__Macro3"], 0.0f); // (1 - -1) * 0.5 + -1
    EXPECT_EQ(preset.mParameters["Macro3_MinValue1"], 0.0f);
    // The absent upper end stays absent; the unprefixed "Macro3" key is never written.
    EXPECT_EQ(preset.mParameters.count("Macro3_MaxValue1"), 0u);
    EXPECT_EQ(preset.mParameters.count("Macro3"), 0u);
}

TEST(PresetValidationFixes, MacroUsesItsLastMapping)
{
    PresetData preset = PresetOf(48);
    preset.SetStringParameter("Macro4_Mapped7", "x");
    preset.mParameters["Macro4_MinValue1"] = -1.0f; // not the mapping in use
    preset.mParameters["Macro4_MaxValue7"] = 2.0f;
    preset.mParameters["__Macro4"] = 0.25f;
    EXPECT_TRUE(FixMacroMinMax(preset));
    EXPECT_EQ(preset.mParameters["Macro4_MinValue1"], -1.0f);
    EXPECT_EQ(preset.mParameters["Macro4_MaxValue7"], 1.0f);
    EXPECT_FLOAT_EQ(preset.mParameters["__Macro4"], 0.5f);
}

TEST(PresetValidationFixes, MacrosLeftAlone)
{
    struct Case {
        const char* what;
        void (*setUp)(PresetData&);
    };
    const Case cases[] = {
        {"two mappings",
         [](PresetData& p) {
             p.SetStringParameter("Macro1_Mapped1", "a");
             p.SetStringParameter("Macro1_Mapped2", "b");
             p.mParameters["Macro1_MinValue2"] = -0.5f;
         }},
        {"curve not the identity",
         [](PresetData& p) {
             p.SetStringParameter("Macro1_Mapped1", "a");
             p.mParameters["Macro1_MinValue1"] = -0.5f;
             p.mParameters["Macro1_Env1_PointX2"] = 0.8f;
         }},
        {"range inside 0..1",
         [](PresetData& p) {
             p.SetStringParameter("Macro1_Mapped1", "a");
             p.mParameters["Macro1_MinValue1"] = 0.0f;
             p.mParameters["Macro1_MaxValue1"] = 1.0f;
         }},
        {"upper end not a number",
         [](PresetData& p) { p.mParameters["Macro1_MaxValue1"] = std::numeric_limits<float>::quiet_NaN(); }},
        {"mapping 37 is outside the scheme",
         [](PresetData& p) {
             p.SetStringParameter("Macro1_Mapped37", "a");
             p.mParameters["Macro1_MinValue37"] = -0.5f;
         }},
        {"keys of another slot",
         [](PresetData& p) { p.mParameters["_Slot1_Macro1_MinValue1"] = -0.5f; }},
    };
    for (const Case& c : cases) {
        PresetData preset = PresetOf(48);
        c.setUp(preset);
        PresetData before = preset;
        EXPECT_FALSE(FixMacroMinMax(preset)) << c.what;
        EXPECT_EQ(before.mParameters.size(), preset.mParameters.size()) << c.what;
        for (const auto& [key, value] : before.mParameters) {
            if (std::isnan(value))
                EXPECT_TRUE(std::isnan(preset.mParameters[key])) << c.what;
            else
                EXPECT_EQ(preset.mParameters[key], value) << c.what << " " << key;
        }
    }
}

TEST(PresetValidationFixes, IdentityCurvePointsPass)
{
    PresetData preset = PresetOf(48);
    preset.SetStringParameter("Macro1_Mapped1", "a");
    preset.mParameters["Macro1_Env1_PointX1"] = 0.0f;
    preset.mParameters["Macro1_Env1_PointX2"] = 1.0f;
    preset.mParameters["Macro1_Env1_PointY1"] = 0.0f;
    preset.mParameters["Macro1_Env1_PointY2"] = 1.0f;
    preset.mParameters["Macro1_MinValue1"] = -0.5f;
    EXPECT_TRUE(FixMacroMinMax(preset));
}

TEST(PresetValidationFixes, LowerEndNotANumber)
{
    // Counts as below 0: the range is reset; with no parameter value to keep, the macro keeps its value.
    PresetData preset = PresetOf(48);
    preset.mParameters["Macro1_MinValue1"] = std::numeric_limits<float>::quiet_NaN();
    preset.mParameters["Macro1_MaxValue1"] = 1.0f;
    preset.mParameters["__Macro1"] = 0.3f;
    EXPECT_TRUE(FixMacroMinMax(preset));
    EXPECT_EQ(preset.mParameters["Macro1_MinValue1"], 0.0f);
    EXPECT_EQ(preset.mParameters["__Macro1"], 0.3f);
}

TEST(PresetValidationFixes, SlotsOfTheMultiPresetPlayer)
{
    const auto addBrokenMacro = [](PresetData& preset, const std::string& prefix) {
        preset.mParameters[prefix + "Macro1_MinValue1"] = -0.5f;
        preset.mParameters[prefix + "__Macro1"] = 0.5f;
    };
    // Instrument 60: slots 1 and 2 are repaired too.
    PresetData multi = PresetOf(60);
    addBrokenMacro(multi, "_Slot1_");
    addBrokenMacro(multi, "_Slot2_");
    addBrokenMacro(multi, "_Slot3_");
    EXPECT_TRUE(FixMacroMinMax(multi));
    EXPECT_EQ(multi.mParameters["_Slot1_Macro1_MinValue1"], 0.0f);
    EXPECT_FLOAT_EQ(multi.mParameters["_Slot1___Macro1"], 0.25f);
    EXPECT_EQ(multi.mParameters["_Slot2_Macro1_MinValue1"], 0.0f);
    EXPECT_EQ(multi.mParameters["_Slot3_Macro1_MinValue1"], -0.5f);

    // Instrument 48: only slot 0.
    PresetData single = PresetOf(48);
    addBrokenMacro(single, "_Slot1_");
    EXPECT_FALSE(FixMacroMinMax(single));
    EXPECT_EQ(single.mParameters["_Slot1_Macro1_MinValue1"], -0.5f);
    // The per-slot step takes the prefix whatever the instrument.
    EXPECT_TRUE(FixMacroMinMaxOnSlot(single, 1));
    EXPECT_EQ(single.mParameters["_Slot1_Macro1_MinValue1"], 0.0f);
}

TEST(PresetValidationFixes, CorruptedMainSlotMacrosRemovedOtherSlotsKept)
{
    PresetData preset = PresetOf(60);
    preset.mParameters["__Macro1"] = 0.3f;
    preset.mParameters["Macro2_MinValue1"] = 0.1f;
    preset.mStringParameters["Macro1_Mapped1"] = std::string("\x05\x00\x00\x00", 4);
    preset.mStringParameters["__HW_Mapped__0"] = std::string("\x01\x00\x00\x00", 4);
    preset.mParameters["_Slot1___Macro1"] = 0.7f;
    preset.mStringParameters["_Slot2_Macro3_Mapped2"] = std::string("\x02\x00\x00\x00", 4);
    preset.mParameters["Cutoff"] = 0.4f;

    EXPECT_TRUE(RemoveCorruptedMainSlotMacros(preset));
    EXPECT_EQ(preset.mParameters.count("__Macro1"), 0u);
    EXPECT_EQ(preset.mParameters.count("Macro2_MinValue1"), 0u);
    EXPECT_EQ(preset.mStringParameters.count("Macro1_Mapped1"), 0u);
    EXPECT_EQ(preset.mStringParameters.count("__HW_Mapped__0"), 0u);
    EXPECT_EQ(preset.mParameters.at("_Slot1___Macro1"), 0.7f);
    EXPECT_EQ(preset.mStringParameters.count("_Slot2_Macro3_Mapped2"), 1u);
    EXPECT_EQ(preset.mParameters.at("Cutoff"), 0.4f);
    EXPECT_FALSE(RemoveCorruptedMainSlotMacros(preset));
}

// The macro keys of a preset: removing them per slot and macro, default names, and the
// macro target texts of the main slot.
#include "jucevelbrinlib/src/Preset/PresetData.h"
#include "jucevelbrinlib/src/Preset/PresetMacroKeys.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace Velbrin::JuceVelbrinLib;
using Velbrin::JuceVelbrinLib::Test::LogLine;

namespace {

// Every key of the scheme for one macro behind a prefix, plus the mapping texts.
void FillMacro(PresetData& data, const std::string& prefix, uint32_t m)
{
    using namespace MacroKeys;
    data.mParameters[Value(prefix, m)] = 0.5f;
    data.mStringParameters[Name(prefix, m)] = "name";
    for (uint32_t i = 1; i <= kMappingsPerMacro; ++i) {
        data.mStringParameters[Mapped(prefix, m, i)] = std::string("\x01\0\0\0", 4);
        for (const char* valueName : kMappingValueNames)
            data.mParameters[MappingValue(prefix, m, valueName, i)] = 0.1f;
        data.mParameters[LastActivePoint(prefix, m, i)] = 0.2f;
        for (uint32_t j = 1; j <= kCurvePointsPerMapping; ++j) {
            data.mParameters[PointX(prefix, m, i, j)] = 0.3f;
            data.mParameters[PointY(prefix, m, i, j)] = 0.4f;
        }
    }
}

void FillMappings(PresetData& data, const std::string& prefix)
{
    for (uint32_t k = 0; k < MacroKeys::kHardwareMappingCount; ++k) {
        data.mStringParameters[MacroKeys::HardwareMapping(prefix, k)] = "hw";
        data.mStringParameters[MacroKeys::MappingEntry(prefix, k)] = "map";
    }
}

class PresetMacros : public Test::PresetLogFixture {};

} // namespace

TEST(PresetMacroKeys, Spelling)
{
    using namespace MacroKeys;
    EXPECT_EQ(Value("_Slot1_", 2), "_Slot1___Macro2");
    EXPECT_EQ(Name("", 4), "__Macro4_Name");
    EXPECT_EQ(Mapped("", 1, 36), "Macro1_Mapped36");
    EXPECT_EQ(MappingValue("_Slot1_", 2, "_MinValue", 5), "_Slot1_Macro2_MinValue5");
    EXPECT_EQ(LastActivePoint("", 3, 7), "Macro3_Env7_LastActivePointIndex");
    EXPECT_EQ(PointX("", 3, 7, 32), "Macro3_Env7_PointX32");
    EXPECT_EQ(PointY("P", 1, 1, 1), "PMacro1_Env1_PointY1");
    EXPECT_EQ(HardwareMapping("", 19), "__HW_Mapped__19");
    EXPECT_EQ(MappingEntry("_Slot2_", 0), "_Slot2___Mapped__0");
}

TEST_F(PresetMacros, OneMacroOrAll)
{
    PresetData data;
    for (uint32_t m = 1; m <= 4; ++m)
        FillMacro(data, "", m);
    FillMappings(data, "");
    ASSERT_EQ(data.mParameters.size(), 4u * 2521u);
    ASSERT_EQ(data.mStringParameters.size(), 4u * 37u + 40u);

    ASSERT_TRUE(data.RemoveMacrosParameters(0, 3));
    EXPECT_EQ(data.mParameters.size(), 3u * 2521u);
    EXPECT_EQ(data.mStringParameters.size(), 3u * 37u + 40u);
    EXPECT_EQ(data.mParameters.count("__Macro4"), 0u);
    EXPECT_EQ(data.mParameters.count("__Macro3"), 1u);
    EXPECT_FALSE(data.RemoveMacrosParameters(0, 3));

    ASSERT_TRUE(data.RemoveMacrosParameters(0));
    EXPECT_TRUE(data.mParameters.empty());
    EXPECT_TRUE(data.mStringParameters.empty());
    EXPECT_FALSE(data.RemoveMacrosParameters(0));
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(PresetMacros, IndexTooHigh)
{
    PresetData data;
    FillMacro(data, "", 1);
    const PresetData before = data;
    EXPECT_FALSE(data.RemoveMacrosParameters(0, 4));
    EXPECT_TRUE(data == before);
    EXPECT_EQ(TakeLines(),
              (std::vector<LogLine>{{"preset", "error", "RemoveMacrosParameters", "Cannot remove macro at index 4"}}));
}

TEST_F(PresetMacros, SlotPrefixes)
{
    PresetData container;
    container.mId.mInstrumentId = 60;
    FillMacro(container, "", 2);
    FillMacro(container, "_Slot1_", 2);
    FillMacro(container, "_Slot2_", 2);
    FillMappings(container, "_Slot2_");
    ASSERT_TRUE(container.RemoveMacrosParameters(2));
    for (const auto& [key, value] : container.mParameters)
        EXPECT_NE(key.rfind("_Slot2_", 0), 0u) << key;
    for (const auto& [key, value] : container.mStringParameters)
        EXPECT_NE(key.rfind("_Slot2_", 0), 0u) << key;
    EXPECT_EQ(container.mParameters.size(), 2u * 2521u);

    // This editor's own instrument has no numbered slots: slot 1 is slot 0.
    PresetData single;
    single.mId.mInstrumentId = 48;
    FillMacro(single, "", 1);
    ASSERT_TRUE(single.RemoveMacrosParameters(1, 0));
    EXPECT_TRUE(single.mParameters.empty());
    // Instrument 13 numbers its voices.
    PresetData voices;
    voices.mId.mInstrumentId = 13;
    FillMacro(voices, "Voice1_", 1);
    ASSERT_TRUE(voices.RemoveMacrosParameters(1, 0));
    EXPECT_TRUE(voices.mParameters.empty());
}

TEST_F(PresetMacros, KeysOutsideTheSchemeStay)
{
    PresetData data;
    data.mStringParameters["Macro1_Mapped37"] = "x";
    data.mParameters["Macro1_Env1_PointX33"] = 1.0f;
    data.mParameters["Macro1_Amount37"] = 1.0f;
    data.mParameters["__Macro5"] = 1.0f;
    data.mStringParameters["__HW_Mapped__20"] = "x";
    EXPECT_FALSE(data.RemoveMacrosParameters(0));
    EXPECT_EQ(data.mParameters.size(), 3u);
    EXPECT_EQ(data.mStringParameters.size(), 2u);
}

TEST(PresetMacroNames, Defaults)
{
    PresetData data;
    EXPECT_TRUE(data.SetDefaultMacroNames(7));
    EXPECT_TRUE(data.mStringParameters.empty());
    EXPECT_TRUE(data.SetDefaultMacroNames(1));
    EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"__Macro2_Name", "Timbre"}}));
    data.mStringParameters["__Macro1_Name"] = "Mine";
    EXPECT_TRUE(data.SetDefaultMacroNames());
    EXPECT_EQ(data.mStringParameters, (PresetStringParameterMap{{"__Macro1_Name", "Brightness"},
                                                                {"__Macro2_Name", "Timbre"},
                                                                {"__Macro3_Name", "Time"},
                                                                {"__Macro4_Name", "Movement"}}));
}

TEST(PresetMacroNames, MappingTextsOfSlotZero)
{
    PresetData data;
    data.mStringParameters = {{"Macro1_Mapped1", "a"}, {"Macro4_Mapped36", "b"}, {"_Slot1_Macro1_Mapped1", "c"},
                              {"Macro1_Name", "n"}};
    data.mParameters["Macro1_Mapped1"] = 1.0f;
    EXPECT_TRUE(data.RemoveMacroMappingTexts());
    EXPECT_EQ(data.mStringParameters,
              (PresetStringParameterMap{{"Macro1_Name", "n"}, {"_Slot1_Macro1_Mapped1", "c"}}));
    EXPECT_EQ(data.mParameters.size(), 1u);
    EXPECT_FALSE(data.RemoveMacroMappingTexts());
}

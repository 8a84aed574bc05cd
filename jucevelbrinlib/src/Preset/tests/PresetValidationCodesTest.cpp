// The validator's codes, messages and fix texts.
#include "jucevelbrinlib/src/Preset/PresetValidationCodes.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velbrin::JuceVelbrinLib;

TEST(PresetValidationCodes, Messages)
{
    EXPECT_EQ(ValidationMessages.size(), 45u);
    struct Case {
        int32_t code;
        std::string_view message;
    };
    const Case cases[] = {
        {0, "Comment shoud start with a capital letter "},
        {1, "Comment shoud finish with '.'"},
        {2, "[Preset] invalid [( ] instead of [(]"},
        {3, "[Preset] invalid [ )] instead of [)]"},
        {4, "[Preset] name should not contain _"},
        {5, "[Preset] All word should start with a capital letter"},
        {6, "Pack name should not contain _"},
        {7, "Invalid Instrument Variation"},
        {8, "Invalid Factory for file"},
        {9, "Invalid Favorite for file"},
        {10, "Invalid Styles"},
        {11, "Invalid Subtype"},
        {12, "Macro - invalid min or max value"},
        {13, "Macro - corrupted macro on main slot"},
        {14, "Sonalith - All parts should be ON in the studio"},
        {15, "Guideline"},
        {16, "All pack word should start with a capital letter"},
        {17, "Comment must have at least 20 characters"},
        {18, "No comments"},
        {19, "Pack name length should be"},
        {20, "Invalid Type"},
        {21, "Invalid Sound Designer"},
        {22, "Invalid Tribute Artist"},
        {23, "Invalid Pack"},
        {24, "Invalid PackName for file"},
        {25, "Invalid PresetName for file (does not match the filesystem)"},
        {26, "The sample used by the preset cannot be found on the filesystem"},
        {28, "Invalid char in preset name"},
        {29, "Filename Check not passed"},
        {30, "Preset name is too long"},
        {31, "Invalid char in sample name"},
        {32, "Invalid file"},
        {33, "Invalid Mode for Sonalith preset file"},
        {34, "Invalid PresetData Version for file"},
        {35, "Invalid PresetDataVersion for file"},
        {36, "Invalid Header Boost for file"},
        {37, "Invalid Metadata PlaylistPreset for file"},
        {38, "Invalid Instrument ID"},
        {40, "Error in algorithm"},
        {41, "Invalid Preset Data for file"},
        {42, "Preset's comment may contain spell errors"},
        {43, "Preset's name may contain spell errors"},
        {44, "Missing or Invalid instrument version"},
        {45, "Preset contains negative parameter values"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetValidationMessage(c.code), c.message) << c.code;
    // The trademark message quotes the word.
    const std::string_view trademark = GetValidationMessage(kValidationPresetNameTrademark);
    EXPECT_NE(trademark.find('"'), std::string_view::npos);
    EXPECT_EQ(trademark.back(), '"');
}

TEST(PresetValidationCodes, MissingCodesRaise)
{
    for (int32_t code : {39, 46, -1, 1000})
        EXPECT_THROW(GetValidationMessage(code), std::out_of_range) << code;
    // 45 is the highest code.
    EXPECT_EQ((ValidationMessages.end() - 1)->first, 45);
}

TEST(PresetValidationCodes, FixActions)
{
    EXPECT_EQ(ValidationFixActions.size(), 5u);
    EXPECT_EQ(GetValidationFixAction(10), "Remove characteristics not authorized.");
    EXPECT_EQ(GetValidationFixAction(11), "Force the type according to the subtype.");
    EXPECT_EQ(GetValidationFixAction(12),
              "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible");
    EXPECT_EQ(GetValidationFixAction(13),
              "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1.");
    EXPECT_EQ(GetValidationFixAction(14), "Set Parts to Active.");
    for (int32_t code = -1; code <= 46; ++code)
        EXPECT_EQ(HasValidationFixAction(code), code >= 10 && code <= 14) << code;
    EXPECT_THROW(GetValidationFixAction(15), std::out_of_range);
}

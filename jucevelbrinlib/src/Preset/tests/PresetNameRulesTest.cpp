// Typed-name rules: allowed characters, reserved names, validity codes and messages,
// and cutting a name to a byte limit.
#include "jucevelbrinlib/src/Preset/PresetNameRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velbrin::JuceVelbrinLib;

TEST(PresetNameRules, AllowedCharacters)
{
    EXPECT_EQ(kAllowedNameCharacters,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    EXPECT_EQ(kAllowedNameCharacters.size(), 74u);
    EXPECT_EQ(kFurtherPunctuationCharacters, "+,;:!?=<>#/\\\"");
    EXPECT_EQ(kMaxPresetNameLength, 30u);

    EXPECT_TRUE(HasOnlyAllowedNameCharacters("My Preset (2)"));
    EXPECT_TRUE(HasOnlyAllowedNameCharacters("Rock & Roll's [Live] {x}_-."));
    EXPECT_FALSE(HasOnlyAllowedNameCharacters("A/B"));
    EXPECT_TRUE(HasOnlyAllowedNameCharacters("A/B", true));
    EXPECT_FALSE(HasOnlyAllowedNameCharacters("Caf\xC3\xA9", true));
    EXPECT_FALSE(HasOnlyAllowedNameCharacters("tab\there"));
    EXPECT_TRUE(HasOnlyAllowedNameCharacters(""));

    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const bool allowed = kAllowedNameCharacters.find(ch) != std::string_view::npos;
        const bool further = kFurtherPunctuationCharacters.find(ch) != std::string_view::npos;
        EXPECT_EQ(IsAllowedNameCharacter(ch), allowed) << c;
        EXPECT_EQ(IsAllowedNameCharacter(ch, true), allowed || further) << c;
    }
    EXPECT_EQ(FilterNameCharacters("a/b:c\xC3\xA9 (1)"), "abc (1)");
    EXPECT_EQ(FilterNameCharacters("a/b:c", true), "a/b:c");
}

TEST(PresetNameRules, ReservedNames)
{
    EXPECT_EQ(ReservedNames.size(), 22u);
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "COM1", "COM5", "COM9", "LPT1", "LPT9", "com1", "Com1",
                             "lpt3", "nul", "cOn"}) {
        EXPECT_TRUE(IsReservedName(name)) << name;
    }
    for (const char* name : {"COM0", "LPT10", "CON.txt", "CON ", " CON", "CONSOLE", "", "COM"})
        EXPECT_FALSE(IsReservedName(name)) << name;
}

TEST(PresetNameRules, Validity)
{
    struct Case {
        std::string name;
        int32_t code;
    };
    const Case cases[] = {
        {"", 1},
        {"CON", 4},
        {"com1", 4},
        {"Com1", 4},
        {" Pad", 2},
        {"Pad ", 2},
        {" ", 2},
        {".Pad", 3},
        {"Pad.", 3},
        {".", 3},
        {" Pad.", 2}, // the space rule comes before the dot rule
        {"COM0", 0},
        {"LPT10", 0},
        {"CON.txt", 0},
        {"My Preset (2)", 0},
        {"A.B", 0},
        {"A B", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNameValidity(c.name), c.code) << '"' << c.name << '"';
}

TEST(PresetNameRules, Messages)
{
    struct Case {
        int32_t code;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {0, "preset", ""},
        {1, "preset", "This preset name cannot be empty."},
        {2, "bank", "This bank name cannot start or end with a space."},
        {3, "playlist", "This playlist name cannot start or end with a dot."},
        {4, "preset", "This preset name cannot be used because it's reserved by the system."},
        {5, "playlist", "This playlist already exists."},
        {6, "preset", "This preset name is not allowed."},
        {42, "bank", "This bank name is not allowed."},
        {-1, "bank", "This bank name is not allowed."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNameValidityMessage(c.code, c.kind), c.message) << c.code;
    // The check and the message work together.
    EXPECT_EQ(GetNameValidityMessage(CheckNameValidity("lpt1"), "preset"),
              "This preset name cannot be used because it's reserved by the system.");
}

TEST(PresetNameRules, CutToByteLimitKeepsWholeCharacters)
{
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E"; // four bytes
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"Bank A", 24, "Bank A"},
        {"abcdefghijklmnopqrstuvwxyz0123", 24, "abcdefghijklmnopqrstuvwx"},
        {"abcdefghijklmnopqrstuvwxyz0123", 20, "abcdefghijklmnopqrst"},
        {std::string(22, 'a') + e, 24, std::string(22, 'a') + e},
        {std::string(23, 'a') + e, 24, std::string(23, 'a')},
        {std::string(23, 'a') + e + "b", 24, std::string(23, 'a')},
        {std::string(22, 'a') + euro, 24, std::string(22, 'a')},
        {std::string(21, 'a') + euro + "b", 24, std::string(21, 'a') + euro},
        {std::string(21, 'a') + clef, 24, std::string(21, 'a')},
        {clef + clef, 7, clef},
        {e, 1, ""},
        {"abc", 0, ""},
        {"", 0, ""},
        // Malformed bytes count one by one.
        {std::string(23, 'a') + "\xFF\xFE", 24, std::string(23, 'a') + "\xFF"},
        {std::string(23, 'a') + "\xC3", 23, std::string(23, 'a')},
        {"ab\xE2\x82", 3, "ab\xE2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToByteLimit(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
}

#include "basictools/StringHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <regex>
#include <unordered_map>

using namespace Velbrin;

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanningInsertedText)
{
    struct Case {
        std::string text, search, replacement, expected;
        bool replaced;
    };
    const Case cases[] = {
        {"abab", "ab", "b", "bb", true},
        {"aaa", "a", "aa", "aaaaaa", true},
        {"hello", "xyz", "q", "hello", false},
        {"a.b.c", ".", "", "abc", true},
        {"", "a", "b", "", false},
        {"abc", "", "x", "abc", false}, // an empty search text replaces nothing
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAllInPlace(text, c.search, c.replacement), c.replaced) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
    }
}

TEST(SplitString, AnyOfModeDropsEmptyPieces)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitString("a, b,,c", ", "), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitString(",,a,,b,,", ","), (V{"a", "b"}));
    EXPECT_EQ(SplitString("", ","), V{});
    EXPECT_EQ(SplitString(",,,", ","), V{});
    EXPECT_EQ(SplitString("abc", ";"), V{"abc"});
    EXPECT_EQ(SplitString("a\tb  c", " \t"), (V{"a", "b", "c"}));
}

TEST(SplitString, WholeTextModeKeepsEmptyPieces)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitString("::a::::b::", "::", true), (V{"a", "", "b", ""}));
    EXPECT_EQ(SplitString(",a", ",", true), V{"a"});
    EXPECT_EQ(SplitString("a,", ",", true), (V{"a", ""}));
    EXPECT_EQ(SplitString("", ",", true), V{""});
    EXPECT_EQ(SplitString("abc", ";", true), V{"abc"});
    EXPECT_EQ(SplitString("abc", "", true), V{"abc"}); // empty separator: the whole text
}

TEST(SplitString, AppendsToExistingEntries)
{
    std::vector<std::string> out{"kept"};
    SplitString("x y", out, " ", false);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(SplitToViews, GivesViewsIntoTheText)
{
    const std::string text = " one  two three ";
    std::vector<std::string_view> views;
    SplitToViews(text, views, " ");
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0], "one");
    EXPECT_EQ(views[2], "three");
    EXPECT_EQ(views[1].data(), text.data() + 6);
}

TEST(TrimCharacter, TrimsBothEnds)
{
    EXPECT_EQ(TrimCharacter("xxaxbxx", 'x'), "axb");
    EXPECT_EQ(TrimCharacter("xxx", 'x'), "");
    EXPECT_EQ(TrimCharacter("", 'x'), "");
    EXPECT_EQ(TrimCharacter("abc", 'x'), "abc");
    // White space is trimmed one character kind after the other.
    EXPECT_EQ(TrimWhiteSpace("  \tvalue\r\n "), "value");
    EXPECT_EQ(TrimWhiteSpace(" \t a"), " a");
}

TEST(IsFloatString, WholeTextMustBeOneFloat)
{
    for (const char* yes : {"1.5", "-2", "3e4", ".5", "1e-3", "0"})
        EXPECT_TRUE(IsFloatString(yes)) << yes;
    for (const char* no : {"", " 1", "1 ", "1.5x", "abc", "--1"})
        EXPECT_FALSE(IsFloatString(no)) << no;
}

TEST(NaturalLess, OrdersNumbersByValue)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"", "a", true},
        {"a", "", false},
        {"", "", false},
        {"a", "ab", true},
        {"x9", "x10", true},
        {"x10", "x9", false},
        {"bank 2", "bank 10", true},
        {"a01", "a1", true},
        {"a1", "a01", false},
        {"same", "same", false},
        {"a", "b", true},
        {"B", "a", true},
        // Runs too long for 32 bits still compare by value.
        {"n99999999999", "n100000000000", true},
        {"n100000000000", "n99999999999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    // Characters compare as signed bytes: a byte above 127 sorts first.
    EXPECT_TRUE(NaturalLess("\xC3\xA9", "a"));

    std::vector<std::string> names{"bank 10", "bank 2", "bank 1", "alpha"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NaturalLess(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "bank 1", "bank 2", "bank 10"}));
}

TEST(ResolveConstants, FollowsTheOrderOfTheKeys)
{
    const std::map<std::string, std::string> sizes{{"H", "10"}, {"W", "20"}};
    EXPECT_EQ(ResolveConstants("W", sizes), "20");
    EXPECT_EQ(ResolveConstants("W*2", sizes), "20*2");
    EXPECT_EQ(ResolveConstants("W+H", sizes), "20+10");
    EXPECT_EQ(ResolveConstants("none", sizes), "none");

    const std::map<std::string, std::string> chained{{"A", "B"}, {"B", "5"}};
    EXPECT_EQ(ResolveConstants("A", chained), "B"); // a whole key is not resolved again
    EXPECT_EQ(ResolveConstants("(A)", chained), "(5)");

    // One more whole-text level after replacing.
    const std::map<std::string, std::string> twoLevels{{"KK", "final"}, {"Q", "K"}};
    EXPECT_EQ(ResolveConstants("QQ", twoLevels), "final");
    // A key earlier in the order does not see a later key's value.
    const std::map<std::string, std::string> order{{"A", "a"}, {"C", "A"}};
    EXPECT_EQ(ResolveConstants("C+", order), "A+");
}

TEST(ReplaceNumericConstants, ReplacesFirstOccurrenceOnly)
{
    const std::unordered_map<std::string, double> numbers{{"W", 100.0}, {"H", 0.5}, {"Big", 1234567.0}};
    EXPECT_EQ(ReplaceNumericConstants("W+W", numbers, {}), "100+W");
    EXPECT_EQ(ReplaceNumericConstants("H*2", numbers, {}), "0.5*2");
    EXPECT_EQ(ReplaceNumericConstants("Big", numbers, {}), "1.23457e+06");
    EXPECT_EQ(ReplaceNumericConstants("W+H", numbers, {"W"}), "W+0.5");
    const std::map<std::string, double> empty{{"", 1.0}};
    EXPECT_EQ(ReplaceNumericConstants("abc", empty, {}), "abc");
}

TEST(RandomIdFromModel, ReplacesEveryPercentSign)
{
    const std::string id = RandomIdFromModel("%%%%-%%%%-%%%%-%%%%");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}"))) << id;
    EXPECT_EQ(RandomIdFromModel("no-marks"), "no-marks");
    EXPECT_NE(RandomIdFromModel("%%%%%%%%%%%%%%%%"), RandomIdFromModel("%%%%%%%%%%%%%%%%"));
}

TEST(UppercaseDriveLetter, OnlyDriveLetterPaths)
{
    const std::pair<std::string, std::string> cases[] = {
        {"c:\\x", "C:\\x"}, {"c:/x", "C:/x"}, {"c:", "c:"}, {"cx\\y", "cx\\y"}, {"/home/u", "/home/u"}};
    for (const auto& [in, out] : cases) {
        std::string path = in;
        UppercaseDriveLetter(path);
        EXPECT_EQ(path, out);
    }
}

TEST(HexToBytes, ReadsPairs)
{
    EXPECT_EQ(HexToBytes("F07e"), std::string("\xF0\x7E", 2));
    EXPECT_EQ(HexToBytes("abc"), "");
    EXPECT_EQ(HexToBytes(""), "");
    EXPECT_EQ(HexToBytes("0G"), std::string(1, '\0'));   // second digit bad: first digit alone
    EXPECT_EQ(HexToBytes("G0"), std::string(1, '\0'));   // unreadable pair: 0
    EXPECT_EQ(HexToBytes("A?"), std::string(1, '\x0A')); // first digit alone
    EXPECT_EQ(HexToBytes("00ff10"), std::string("\x00\xFF\x10", 3));
}

TEST(AppendIntToString, DecimalForEveryValue)
{
    const std::pair<int32_t, std::string> cases[] = {{0, "0"},     {7, "7"},         {255, "255"},
                                                     {256, "256"}, {-7, "-7"},       {1000000, "1000000"},
                                                     {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        std::string s = "x=";
        EXPECT_EQ(AppendIntToString(s, value), "x=" + text);
    }
}

TEST(Utf8ToWide, ConvertsAndRejectsMalformedText)
{
    EXPECT_EQ(Utf8ToWide("a\xC3\xA9z"), std::wstring(L"a\u00E9z"));
    EXPECT_EQ(WideToUtf8(L"a\u00E9z"), "a\xC3\xA9z");
    try {
        Utf8ToWide("bad\xC3");
        FAIL() << "no exception";
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "bad conversion");
    }
}

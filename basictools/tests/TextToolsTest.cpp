#include "basictools/Announce.h"
#include "basictools/FixedTextBuffer.h"
#include "basictools/HashCombine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velbrin;

TEST(FixedTextBuffer, CutsAtCapacityAndCountsTheFullSize)
{
    FixedTextBuffer<16> buffer;
    buffer << std::string_view("Param_Slot_1_") << uint64_t{123};
    EXPECT_EQ(buffer.View(), "Param_Slot_1_12");
    EXPECT_EQ(buffer.Length(), 15u);
    EXPECT_EQ(buffer.RequestedSize(), 1u + 13u + 3u);
    EXPECT_TRUE(buffer.Truncated());
    EXPECT_EQ(buffer.CStr()[15], '\0');

    buffer << uint64_t{9}; // nothing fits any more
    EXPECT_EQ(buffer.View(), "Param_Slot_1_12");
    EXPECT_EQ(buffer.RequestedSize(), 18u);
}

TEST(FixedTextBuffer, NumbersSmallAndLarge)
{
    FixedTextBuffer<32> buffer;
    buffer << uint64_t{0} << std::string_view(",") << uint64_t{255} << std::string_view(",") << uint64_t{256}
           << std::string_view(",") << uint64_t{18446744073709551615ull};
    EXPECT_EQ(buffer.View(), "0,255,256,18446744073709551615");
    EXPECT_FALSE(buffer.Truncated());
    buffer.Clear();
    EXPECT_EQ(buffer.View(), "");
    EXPECT_EQ(buffer.RequestedSize(), 1u);
}

TEST(HashCombine, FoldsCharactersIntegersAndTexts)
{
    uint64_t h = 5381;
    HashCombine(h, 'a');
    EXPECT_EQ(h, 5381u * 33u + 97u);

    uint64_t withInt = 0;
    HashCombine(withInt, -1); // widened with its sign
    EXPECT_EQ(withInt, ~uint64_t{0});

    uint64_t highChar = 0;
    HashCombine(highChar, static_cast<char>(0xE9)); // a character is unsigned
    EXPECT_EQ(highChar, 0xE9u);

    uint64_t text = 0;
    HashCombine(text, std::string("\xE9"));
    EXPECT_EQ(text, static_cast<uint64_t>(int64_t{-23})); // text bytes are signed

    uint64_t a = 7, b = 7;
    HashCombine(a, "ab", 3, std::string("c"));
    HashCombine(b, 'a');
    HashCombine(b, 'b', 3, 'c');
    EXPECT_EQ(a, b);

    uint64_t wraps = ~uint64_t{0};
    HashCombine(wraps, uint32_t{1});
    EXPECT_EQ(wraps, ~uint64_t{0} * 33u + 1u);
}

TEST(AnnounceText, SpeaksOnlyWhenSwitchedOn)
{
    std::vector<std::string> spoken;
    SetAnnouncer([&](const std::string& text) { spoken.push_back(text); });

    AnnouncementSwitch = false;
    AnnounceText("Preset loaded");
    EXPECT_TRUE(spoken.empty());

    AnnouncementSwitch = true;
    AnnounceText("Preset loaded: \xC3\xA9t\xC3\xA9");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0], "Preset loaded: \xC3\xA9t\xC3\xA9");

    SetAnnouncer(nullptr); // without a hook nothing happens
    AnnounceText("ignored");
    EXPECT_EQ(spoken.size(), 1u);
    AnnouncementSwitch = false;
}

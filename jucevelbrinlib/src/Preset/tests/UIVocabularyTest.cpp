// Text styles, switch commands, selection attributes and easing names.
#include "jucevelbrinlib/src/Preset/UIVocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Velbrin::JuceVelbrinLib;

TEST(UIVocabulary, TextStyles)
{
    const std::vector<std::string_view> names = {"title", "header", "body", "header2", "body2",
                                                 "header3", "body3", "tips", "image", "maintitle"};
    EXPECT_EQ(std::vector<std::string_view>(TextStyleNames.begin(), TextStyleNames.end()), names);
    ASSERT_EQ(TextStyleNameByNumber.size(), 10u);
    ASSERT_EQ(TextStyleNumberByName.size(), 10u);
    ASSERT_EQ(TextStyleToStyle.size(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(TextStyleNameByNumber.at(i), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(TextStyleNumberByName.at(names[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(TextStyleToStyle.at(i), i);
    }
    EXPECT_FALSE(TextStyleNameByNumber.contains(10));
    EXPECT_FALSE(TextStyleNumberByName.contains("Title"));
    EXPECT_THROW(TextStyleToStyle.at(-1), std::out_of_range);
}

TEST(UIVocabulary, SwitchCommandsAndSelection)
{
    EXPECT_EQ(SwitchCommandNames.at(1), "SwitchOn");
    EXPECT_EQ(SwitchCommandNames.at(2), "SwitchOff");
    EXPECT_EQ(SwitchCommandNumbers.at("SwitchOn"), 1);
    EXPECT_EQ(SwitchCommandNumbers.at("SwitchOff"), 2);
    EXPECT_FALSE(SwitchCommandNames.contains(0));
    EXPECT_FALSE(SwitchCommandNumbers.contains("switchon"));
    const std::vector<std::string_view> attributes = {"selected-item", "pre-selected-item", "selected-item-name",
                                                      "pre-selected-item-name"};
    EXPECT_EQ(std::vector<std::string_view>(SelectionAttributeNames.begin(), SelectionAttributeNames.end()),
              attributes);
}

TEST(UIVocabulary, EasingNames)
{
    EXPECT_EQ(EasingNames.size(), 31u);
    EXPECT_EQ(EasingNames[0], "Linear");
    EXPECT_EQ(EasingNames[3], "InOutQuad");
    EXPECT_EQ(EasingNames[10], "InQuint");
    EXPECT_EQ(EasingNames[13], "SineEaseIn");
    EXPECT_EQ(EasingNames[24], "ElasticEaseInOut");
    EXPECT_EQ(EasingNames[30], "BounceEaseInOut");
    // Every name once; the three named constants are among them.
    std::vector<std::string_view> sorted(EasingNames.begin(), EasingNames.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (std::string_view name : {kEasingInQuint, kEasingElasticEaseInOut, kEasingInOutQuad})
        EXPECT_NE(std::find(EasingNames.begin(), EasingNames.end(), name), EasingNames.end()) << name;
    // Another case is another name.
    EXPECT_EQ(std::find(EasingNames.begin(), EasingNames.end(), "linear"), EasingNames.end());
}

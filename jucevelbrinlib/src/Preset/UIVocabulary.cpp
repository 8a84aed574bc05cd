#include "jucevelbrinlib/src/Preset/UIVocabulary.h"

#include <algorithm>
#include <utility>

namespace Velbrin::JuceVelbrinLib {

constexpr std::array<std::string_view, 10> TextStyleNames = {
    "title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image", "maintitle",
};

namespace {

constexpr std::pair<int32_t, std::string_view> kStyleByNumberRows[] = {
    {0, TextStyleNames[0]}, {1, TextStyleNames[1]}, {2, TextStyleNames[2]}, {3, TextStyleNames[3]},
    {4, TextStyleNames[4]}, {5, TextStyleNames[5]}, {6, TextStyleNames[6]}, {7, TextStyleNames[7]},
    {8, TextStyleNames[8]}, {9, TextStyleNames[9]},
};

// The same pairs ordered by name.
constexpr std::array<std::pair<std::string_view, int32_t>, 10> kStyleByNameRows = [] {
    std::array<std::pair<std::string_view, int32_t>, 10> rows{};
    for (int32_t i = 0; i < 10; ++i)
        rows[static_cast<std::size_t>(i)] = {TextStyleNames[static_cast<std::size_t>(i)], i};
    std::sort(rows.begin(), rows.end());
    return rows;
}();
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, int32_t>>(kStyleByNameRows));

constexpr std::pair<int32_t, int32_t> kStyleToStyleRows[] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
};

constexpr std::pair<int32_t, std::string_view> kSwitchNameRows[] = {{1, "SwitchOn"}, {2, "SwitchOff"}};
constexpr std::pair<std::string_view, int32_t> kSwitchNumberRows[] = {{"SwitchOff", 2}, {"SwitchOn", 1}};
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, int32_t>>(kSwitchNumberRows));

} // namespace

constexpr ConstMap<int32_t, std::string_view> TextStyleNameByNumber{kStyleByNumberRows};
constexpr ConstMap<std::string_view, int32_t> TextStyleNumberByName{kStyleByNameRows};
constexpr ConstMap<int32_t, int32_t> TextStyleToStyle{kStyleToStyleRows};
constexpr ConstMap<int32_t, std::string_view> SwitchCommandNames{kSwitchNameRows};
constexpr ConstMap<std::string_view, int32_t> SwitchCommandNumbers{kSwitchNumberRows};

constexpr std::array<std::string_view, 4> SelectionAttributeNames = {
    "selected-item", "pre-selected-item", "selected-item-name", "pre-selected-item-name",
};

constexpr std::array<std::string_view, 31> EasingNames = {
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",           "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",            "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",          "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut",   "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",     "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",        "BounceEaseOut",
    "BounceEaseInOut",
};

} // namespace Velbrin::JuceVelbrinLib

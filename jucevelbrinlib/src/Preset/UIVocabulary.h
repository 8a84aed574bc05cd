#pragma once
// Names the tutorials, animations and browsers share: the text styles of tutorial texts,
// the switch commands, the selection attributes of the multi-column browser and the easing curves.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// The ten tutorial text styles, numbered 0 to 9.
extern const std::array<std::string_view, 10> TextStyleNames;
// Style number -> name, name -> number, and style number -> the same number.
extern const ConstMap<int32_t, std::string_view> TextStyleNameByNumber;
extern const ConstMap<std::string_view, int32_t> TextStyleNumberByName;
extern const ConstMap<int32_t, int32_t> TextStyleToStyle;

// The two switch commands, numbered from 1: 1 "SwitchOn", 2 "SwitchOff".
extern const ConstMap<int32_t, std::string_view> SwitchCommandNames;
extern const ConstMap<std::string_view, int32_t> SwitchCommandNumbers;

// The attribute names the multi-column browser reads, in this order.
extern const std::array<std::string_view, 4> SelectionAttributeNames;

// The 31 easing curves, by index 0 to 30 ("Linear" first).
extern const std::array<std::string_view, 31> EasingNames;
inline constexpr std::string_view kEasingInQuint = "InQuint";
inline constexpr std::string_view kEasingElasticEaseInOut = "ElasticEaseInOut";
inline constexpr std::string_view kEasingInOutQuad = "InOutQuad";

} // namespace Velbrin::JuceVelbrinLib

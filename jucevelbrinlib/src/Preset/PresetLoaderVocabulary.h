#pragma once
// The words of the preset loader widgets in the UI description: their attributes, the
// loader-mode values, their signals and slots, and the titles of the preset popup menu.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <cstdint>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

enum PresetLoaderMode : int32_t {
    kPresetLoaderModeSingle = 0,
    kPresetLoaderModeMulti = 1,
    kPresetLoaderModeAll = 2,
};

// "single" 0, "multi" 1, "all" 2 (exact, case-sensitive).
extern const ConstMap<std::string_view, int32_t> PresetLoaderModes;
// The mode of an attribute text; an absent (empty) or unknown text gives 2, "all".
int32_t GetPresetLoaderMode(std::string_view text);

namespace PresetLoaderWords {
// Preset loader.
inline constexpr std::string_view kModeAttribute = "mode";
inline constexpr std::string_view kDisplayPresetNameAttribute = "display-preset-name"; // boolean, default true
inline constexpr std::string_view kDisplayMultiChildAttribute = "display-multi-child"; // boolean, default true
inline constexpr std::string_view kOpenPopupSignal = "PresetLoader_OpenPopup";
inline constexpr std::string_view kCurrentPresetNameHoveredSignal = "CurrentPresetNameHovered";

// Multi-preset loader.
inline constexpr std::string_view kNbChildAttribute = "nb-child"; // integer
inline constexpr std::string_view kSingleTypeAttribute = "single-type";
inline constexpr std::string_view kSingleTypeDefault = "single";
inline constexpr std::string_view kResetPresetNameAttribute = "reset-preset-name"; // default empty
inline constexpr std::string_view kChildrenStateChangedSignal = "Children_State_Changed";
inline constexpr std::string_view kCurrentGroupChangedPresetNameSignal = "CurrentGroupChanged_PresetName";
inline constexpr std::string_view kCurrentGroupChangedIdSignal = "CurrentGroupChanged_Id";
inline constexpr std::string_view kSingleWasResetSignal = "SingleWasReset";
inline constexpr std::string_view kPresetChangedSlot = "presetchanged";
inline constexpr std::string_view kPresetModifiedSlot = "presetmodified";
inline constexpr std::string_view kEditPreviousGroupSlot = "EditPreviousGroup";
inline constexpr std::string_view kEditNextGroupSlot = "EditNextGroup";
inline constexpr std::string_view kSetSingleNameSlot = "SetSingleName";

// Sub-menu titles of the preset popup menu.
inline constexpr std::string_view kAllPacksMenuTitle = "All Packs";
inline constexpr std::string_view kAllPresetsMenuTitle = "All Presets";
inline constexpr std::string_view kFilterMenuTitle = "Filter";
} // namespace PresetLoaderWords

} // namespace Velbrin::JuceVelbrinLib

#pragma once
// The text keys with which the plug-in state carries browser, playlist and MIDI
// configuration context beside the sound parameters, and the table that turns a
// controller keyboard's reported name into its controller configuration's name.
#include <string>
#include <string_view>

namespace Velbrin::WrapperLib::ReservedStateKeys {

inline constexpr const char* kPrefix = "__STATE__RESERVED__";
inline constexpr const char* kModified = "__STATE__RESERVED__MODIFIED";
inline constexpr const char* kLiked = "__STATE__RESERVED__LIKED";
inline constexpr const char* kPlaylist = "__STATE__RESERVED__PL";
inline constexpr const char* kPlaylistSong = "__STATE__RESERVED__PL__UUID";
inline constexpr const char* kStageView = "__STATE__RESERVED__STAGE_VIEW";
inline constexpr const char* kMidiConfig = "__STATE__RESERVED__MIDICONFIG";

// "Borvik 61" gives "Borvik"; a name not in the table is given back unchanged.
std::string ControllerConfigurationName(std::string_view reportedName);

} // namespace Velbrin::WrapperLib::ReservedStateKeys

#pragma once
// Names of the playlist and tag files: the JSON keys of the playlist and tag files and the
// file, folder, element and attribute names of the preset player's legacy playlists and projects.
#include "jucevelbrinlib/src/Preset/PresetKeys.h"

#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Legacy playlists and projects of the preset player, read by the importer.
namespace LegacyPlaylistNames {
// Folder of the legacy layout that holds the concert file.
inline constexpr std::string_view kPlaylistFolder = "Playlist";
inline constexpr std::string_view kPlaylistsFolder = kPlaylistsFolderName;
inline constexpr std::string_view kConcertFile = "plugin.concert.xml";
// Archives into which the importer backs up the legacy playlists and projects.
inline constexpr std::string_view kPlaylistBackupArchive = "PlaylistBackup.zip";
inline constexpr std::string_view kProjectsBackupArchive = "ProjectsBackup.zip";
// Element and attribute names of the legacy playlist files.
inline constexpr std::string_view kPlaylistElement = "playlist";
inline constexpr std::string_view kPresetElement = "preset";
inline constexpr std::string_view kNameAttribute = "name";
inline constexpr std::string_view kNotesAttribute = "notes";
inline constexpr std::string_view kPathAttribute = "path";
inline constexpr std::string_view kProjectsFolder = "projects";
inline constexpr std::string_view kPlaylistExtension = ".vplst";
inline constexpr std::string_view kConcertExtension = ".snconcert";
// Extension of the project files.
inline constexpr std::string_view kProjectExtension = ".qvproject";
inline constexpr std::string_view kProjectInfoFile = "project_info.xml";
// Folder of a pack's samples.
inline constexpr std::string_view kSamplesFolder = "samples";
} // namespace LegacyPlaylistNames

// Keys of the JSON playlist and tag files (and of the store's pack information).
namespace PlaylistJsonKeys {
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDisplayName = "display_name";
inline constexpr std::string_view kColor = "color";
inline constexpr std::string_view kShowInMenu = "show_in_menu";
inline constexpr std::string_view kPresets = "presets";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kDateAdded = "date_added";
inline constexpr std::string_view kUuid = "uuid";
inline constexpr std::string_view kIdx = "idx";
inline constexpr std::string_view kInstrument = "instrument";
inline constexpr std::string_view kSongs = "songs";
inline constexpr std::string_view kIsPreview = "is_preview";
} // namespace PlaylistJsonKeys

} // namespace Velbrin::JuceVelbrinLib

// The shared preset keys, folder names and playlist vocabulary.
#include "jucevelbrinlib/src/Preset/PlaylistKeys.h"
#include "jucevelbrinlib/src/Preset/PresetKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Velbrin::JuceVelbrinLib;

TEST(PresetKeys, FolderNames)
{
    EXPECT_EQ(kBankKinds[0], "Factory");
    EXPECT_EQ(kBankKinds[1], "User");
    EXPECT_EQ(kFactoryEditFolderName, "FactoryEdit");
    EXPECT_EQ(kSharedFolderName, "Shared");
    EXPECT_EQ(kTagsFolderName, "Tags");
    EXPECT_EQ(kPlaylistsFolderName, "Playlists");
    EXPECT_EQ(kTemporaryFolderName, "tmp");
    EXPECT_EQ(kBankImageName, "__Bank_Image");
    EXPECT_EQ(kModifiedMarker, "*");
    EXPECT_EQ(kProductInfoResourcesUrlKey, "ResourcesUrl");
    EXPECT_EQ(kProductInfoFaqUrlKey, "FAQUrl");
}

TEST(PresetKeys, PlaylistNames)
{
    namespace L = LegacyPlaylistNames;
    EXPECT_EQ(L::kPlaylistFolder, "Playlist");
    EXPECT_EQ(L::kPlaylistsFolder, "Playlists");
    EXPECT_EQ(L::kConcertFile, "plugin.concert.xml");
    EXPECT_EQ(L::kPlaylistBackupArchive, "PlaylistBackup.zip");
    EXPECT_EQ(L::kProjectsBackupArchive, "ProjectsBackup.zip");
    EXPECT_EQ(L::kPlaylistExtension, ".vplst");
    EXPECT_EQ(L::kConcertExtension, ".snconcert");
    EXPECT_EQ(L::kProjectExtension, ".qvproject");
    EXPECT_EQ(L::kProjectInfoFile, "project_info.xml");
    EXPECT_EQ(L::kSamplesFolder, "samples");

    namespace J = PlaylistJsonKeys;
    const std::set<std::string_view> keys = {J::kVersion, J::kName,     J::kDisplayName, J::kColor, J::kShowInMenu,
                                             J::kPresets, J::kPath,     J::kDateAdded,   J::kUuid,  J::kIdx,
                                             J::kInstrument, J::kSongs, J::kIsPreview};
    EXPECT_EQ(keys, (std::set<std::string_view>{"version", "name", "display_name", "color", "show_in_menu",
                                                "presets", "path", "date_added", "uuid", "idx", "instrument",
                                                "songs", "is_preview"}));
}

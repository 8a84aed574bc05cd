#pragma once
// What the plug-in state needs of the playlists: the open playlist and current song
// that a state keeps, and their selection when the state comes back. The playlist
// controller implements it beside IPlaylistController.
#include <string>

namespace Velbrin::JuceVelbrinLib {

class IPlaylistSelection {
public:
    virtual ~IPlaylistSelection() = default;

    virtual bool IsPlaylistOpen() const = 0;
    virtual std::string GetOpenPlaylistName() const = 0;
    // Empty when no song is current.
    virtual std::string GetCurrentSongUuid() const = 0;
    // A playlist of that name exists for the current instrument.
    virtual bool HasPlaylist(const std::string& name) const = 0;
    virtual void SelectPlaylist(const std::string& name) = 0;
    // False when no song of the current playlist has that identifier.
    virtual bool SelectSongByUuid(const std::string& uuid) = 0;
    // False for bad positions.
    virtual bool SelectPresetInSong(int song, int preset, bool flag) = 0;
    // The third text of the current playlist entry (empty when none).
    virtual std::string GetCurrentEntryText() const = 0;
};

} // namespace Velbrin::JuceVelbrinLib

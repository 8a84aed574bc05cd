#pragma once
// What the preset side needs of the playlists: the preset that the current playlist
// item names. The playlist controller of the preset browser implements it.
#include <string>

namespace Velbrin::JuceVelbrinLib {

// The record of a playlist item that names a preset.
struct PlaylistPresetRecord {
    std::string mName;
    std::string mFilePath; // empty when the current item is not a preset
};

class IPlaylistController {
public:
    virtual ~IPlaylistController() = default;

    // The current item when it is a preset, else an empty record.
    virtual PlaylistPresetRecord GetCurrentPreset() = 0;
};

} // namespace Velbrin::JuceVelbrinLib

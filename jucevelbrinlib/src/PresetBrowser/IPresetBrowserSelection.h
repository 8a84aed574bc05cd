#pragma once
// What the plug-in state and the MIDI bank and program changes reach of the preset
// browser: its view (all sounds, liked sounds, a tag, playlists), the stage view, the
// mark that a restored state chose the view, and the selection of a playlist, a song
// or a program by position. The browser's controller implements it beside
// IPresetBrowserController.
namespace Velbrin::JuceVelbrinLib {

class IPresetBrowserSelection {
public:
    // View modes.
    static constexpr int kAllSounds = 0;
    static constexpr int kLikedSounds = 1;
    static constexpr int kTag = 2;
    static constexpr int kPlaylists = 3;

    virtual ~IPresetBrowserSelection() = default;

    virtual int GetViewMode() const = 0;
    // An unchanged mode does nothing.
    virtual void SetViewMode(int mode, bool refresh) = 0;
    virtual bool IsStageViewShown() const = 0;
    virtual void SetStageViewShown(bool shown) = 0;
    virtual bool IsRestoredView() const = 0;
    virtual void SetRestoredView(bool restored) = 0;
    // False for a position outside the list.
    virtual bool SelectPlaylistByIndex(int index) = 0;
    virtual bool SelectSongByIndex(int index) = 0;
    virtual bool SelectProgramInSong(int program) = 0;
};

} // namespace Velbrin::JuceVelbrinLib

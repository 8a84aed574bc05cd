#pragma once
// The preset browser's controller of a plug-in that has no preset browser yet: it
// keeps the view and the selection marks that the plug-in state restores, and answers
// the preset manager's load and database requests as a browser without presets.
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserSelection.h"

#include <string>

namespace Velbrin::WrapperLib {

class DetachedPresetBrowser : public JuceVelbrinLib::IPresetBrowserController,
                              public JuceVelbrinLib::IPresetBrowserSelection {
public:
    explicit DetachedPresetBrowser(std::string databasePath) : mDatabasePath(std::move(databasePath)) {}

    // IPresetBrowserController
    void Initialise(bool, bool) override {}
    bool LoadPresetFromPath(int, int, const std::string&, int, bool) override { return false; }
    void UpdatePresetList(bool, bool) override {}
    void Refresh(bool) override {}
    void OnPresetLoaded(const JuceVelbrinLib::PresetData&) override {}
    void OnBackgroundLoadFinished(bool) override {}
    void PrepareSave(JuceVelbrinLib::PresetData&) override {}
    void ShowCurrentPresetOnKeyboard(bool) override {}
    bool IsPlaylistMode() const override { return false; }
    bool GetCurrentPlaylistEntry(JuceVelbrinLib::PlaylistEntry&) override { return false; }
    JuceVelbrinLib::IPresetLoadResultListener* GetLoadResultListener() override { return nullptr; }
    void AddPreset(const JuceVelbrinLib::PresetDataId&, const std::string&, int, bool) override {}
    bool BankExists(const std::string&) override { return false; }
    bool PresetExists(const JuceVelbrinLib::PresetDataId&, bool) override { return false; }
    bool PresetNameExists(const std::string&) override { return false; }
    std::string GetPresetFilePath(const JuceVelbrinLib::PresetDataId&, bool) override { return {}; }
    std::string GetDatabaseFilePath() const override { return mDatabasePath; }
    JuceVelbrinLib::IPlaylistController* GetPlaylistController() override { return nullptr; }

    // IPresetBrowserSelection: the view is kept; there is nothing to select.
    int GetViewMode() const override { return mViewMode; }
    void SetViewMode(int mode, bool) override { mViewMode = mode; }
    bool IsStageViewShown() const override { return false; }
    void SetStageViewShown(bool) override {}
    bool IsRestoredView() const override { return mRestoredView; }
    void SetRestoredView(bool restored) override { mRestoredView = restored; }
    bool SelectPlaylistByIndex(int) override { return false; }
    bool SelectSongByIndex(int) override { return false; }
    bool SelectProgramInSong(int) override { return false; }

private:
    std::string mDatabasePath;
    int mViewMode = kAllSounds;
    bool mRestoredView = false;
};

} // namespace Velbrin::WrapperLib

#pragma once
// What the preset managers need of the preset browser's controller: loading a preset
// file as the current preset, the database queries and records of saving and importing,
// the list refreshes, and the notifications after a load. The browser controller
// implements it; the preset manager owns the one of a plug-in instance.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>

namespace Velbrin::JuceVelbrinLib {

class IPlaylistController;

// Takes the result code of a background load (0 loaded, 1..3 refused, 2 also when the
// load failed); the browser's preset toolbar.
class IPresetLoadResultListener {
public:
    virtual void OnPresetLoadResult(int code) = 0;

protected:
    ~IPresetLoadResultListener() = default;
};

// The entry of the current playlist that the keyboard shows.
struct PlaylistEntry {
    std::string mText;
    std::uint32_t mFlags = 0;
};

class IPresetBrowserController {
public:
    virtual ~IPresetBrowserController() = default;

    // Prepares the browser model and its database; called once by the manager that
    // takes the controller over.
    virtual void Initialise(bool first, bool second) = 0;
    // Loads the preset file at the path as the current preset; false when the browser
    // refuses. The file is read before the call returns.
    virtual bool LoadPresetFromPath(int a, int b, const std::string& path, int mode, bool flag) = 0;
    // Re-runs the current filter and hands the list to the result list.
    virtual void UpdatePresetList(bool first, bool reload) = 0;
    // Refreshes the browser's lists, refiltering when asked.
    virtual void Refresh(bool refilter) = 0;
    // A load has been made live.
    virtual void OnPresetLoaded(const PresetData& preset) = 0;
    virtual void OnBackgroundLoadFinished(bool slotOnly) = 0;
    // Called before a save with the data to be saved; may complete it.
    virtual void PrepareSave(PresetData& data) = 0;
    virtual void ShowCurrentPresetOnKeyboard(bool flag) = 0;
    // Whether the current preset was chosen from a playlist, and the current entry.
    virtual bool IsPlaylistMode() const = 0;
    virtual bool GetCurrentPlaylistEntry(PlaylistEntry& entry) = 0;
    // The browser's preset toolbar, or null.
    virtual IPresetLoadResultListener* GetLoadResultListener() = 0;

    // Records a saved preset in the database.
    virtual void AddPreset(const PresetDataId& id, const std::string& path, int flags, bool inTransaction) = 0;
    virtual bool BankExists(const std::string& bankName) = 0;
    // A visible preset of the same name, instrument and pack (and factory flag when asked).
    virtual bool PresetExists(const PresetDataId& id, bool withFactoryCondition) = 0;
    // A preset file of that name is recorded.
    virtual bool PresetNameExists(const std::string& name) = 0;
    // The path of the preset's file, empty when unknown.
    virtual std::string GetPresetFilePath(const PresetDataId& id, bool flag) = 0;
    // The path of the preset database file.
    virtual std::string GetDatabaseFilePath() const = 0;
    virtual IPlaylistController* GetPlaylistController() = 0;
};

} // namespace Velbrin::JuceVelbrinLib

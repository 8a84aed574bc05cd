#pragma once
// The undoable load of a preset: undo loads the preset that the load replaced, redo the
// loaded one, each through a temporary preset file that the preset browser loads.
#include "wrapperlib/src/Params/UndoTypes.h"

#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <string>

namespace Velbrin::JuceVelbrinLib {
class IPresetManager;
} // namespace Velbrin::JuceVelbrinLib

namespace Velbrin::WrapperLib {

class PresetUndoableChange : public UndoableChange {
public:
    PresetUndoableChange(JuceVelbrinLib::IPresetManager* presetManager, bool oldModified,
                         JuceVelbrinLib::PresetData oldPreset, JuceVelbrinLib::PresetData newPreset, int partIndex,
                         std::string description, bool newModified);

    // Throw std::runtime_error "The preset Browser Controller hasn't been created yet"
    // without a browser controller.
    bool Redo() override { return Load(mNewPreset, mNewModified); }
    bool Undo() override { return Load(mOldPreset, mOldModified); }

    const JuceVelbrinLib::PresetData& GetOldPreset() const { return mOldPreset; }
    const JuceVelbrinLib::PresetData& GetNewPreset() const { return mNewPreset; }
    int GetPartIndex() const { return mPartIndex; }

private:
    bool Load(const JuceVelbrinLib::PresetData& preset, bool modified);

    JuceVelbrinLib::IPresetManager* mPresetManager;
    JuceVelbrinLib::PresetData mOldPreset;
    JuceVelbrinLib::PresetData mNewPreset;
    bool mOldModified;
    bool mNewModified;
    int mPartIndex;
};

} // namespace Velbrin::WrapperLib

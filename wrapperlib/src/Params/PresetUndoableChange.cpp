#include "wrapperlib/src/Params/PresetUndoableChange.h"

#include "jucevelbrinlib/src/Preset/IPresetManager.h"
#include "jucevelbrinlib/src/PresetBrowser/IPresetBrowserController.h"

#include "basictools/CLog.h"

#include <utility>

namespace Velbrin::WrapperLib {

namespace {

std::string DescribeLoad(const JuceVelbrinLib::PresetData& preset, int partIndex)
{
    if (partIndex == 0)
        return "Preset Load : " + preset.mId.mName;
    std::string partName;
    if (partIndex >= 1 && static_cast<std::size_t>(partIndex) <= preset.mSlots.size())
        partName = preset.mSlots[static_cast<std::size_t>(partIndex) - 1].mName;
    return "Preset Load (Part " + std::to_string(partIndex) + ") : " + partName;
}

} // namespace

PresetUndoableChange::PresetUndoableChange(JuceVelbrinLib::IPresetManager* presetManager, bool oldModified,
                                           JuceVelbrinLib::PresetData oldPreset, JuceVelbrinLib::PresetData newPreset,
                                           int partIndex, std::string description, bool newModified)
    : UndoableChange(std::move(description))
    , mPresetManager(presetManager)
    , mOldPreset(std::move(oldPreset))
    , mNewPreset(std::move(newPreset))
    , mOldModified(oldModified)
    , mNewModified(newModified)
    , mPartIndex(partIndex)
{
    if (mDescription.empty())
        mDescription = DescribeLoad(mNewPreset, mPartIndex);
}

bool PresetUndoableChange::Load(const JuceVelbrinLib::PresetData& preset, bool modified)
{
    JuceVelbrinLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    std::string path;
    if (!mPresetManager->SavePresetToTemporaryFile(path, preset)) {
        VELBRIN_LOG_ERROR("preset", "[PresetUndoableChange] could not write the preset \"", preset.mId.mName,
                          "\" to load it from the history");
        return true;
    }
    mPresetManager->SetLoadingFromHistory(true);
    try {
        browser.LoadPresetFromPath(0, 0, path, 3, false);
    } catch (...) {
        mPresetManager->SetLoadingFromHistory(false);
        mPresetManager->ClearTemporaryFolder();
        throw;
    }
    mPresetManager->ClearTemporaryFolder();
    mPresetManager->SetLoadingFromHistory(false);
    if (modified)
        mPresetManager->MarkModified(0, -1);
    return true;
}

} // namespace Velbrin::WrapperLib

#pragma once
// A request to load a preset: which preset (its key, the path of its file), into which
// slot and part, whether the result counts as modified, and whether it loads in the
// background (into the alternate parameter bank) or on the caller's thread.
#include <string>

namespace Velbrin::JuceVelbrinLib {

struct PresetLoadRequest {
    std::string mPresetKey;
    int mSlot = 0;   // 0 the whole preset, 1..3 one slot of a multi preset
    int mPart = 0;
    int mAux = 0;    // carried only
    bool mMarkModified = false;
    int mBackground = 0; // 1: asynchronous, into the alternate parameter bank

    bool operator==(const PresetLoadRequest&) const = default;
};

} // namespace Velbrin::JuceVelbrinLib

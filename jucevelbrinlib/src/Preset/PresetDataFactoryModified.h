#pragma once
// What the user changed on a factory preset, kept in a side file beside it because the
// factory file itself is never rewritten: the favourite flag.
namespace Velbrin::JuceVelbrinLib {

struct PresetDataFactoryModified {
    bool mIsFavorite = false;
};

} // namespace Velbrin::JuceVelbrinLib

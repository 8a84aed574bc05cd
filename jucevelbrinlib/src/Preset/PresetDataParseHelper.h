#pragma once
// A preset record read only as far as its identity: archiving it reads the beginning of
// a preset archive (up to and including the identity) and leaves the rest of the input.
#include "jucevelbrinlib/src/Preset/PresetData.h"

namespace Velbrin::JuceVelbrinLib {

struct PresetDataParseHelper : PresetData {
};

} // namespace Velbrin::JuceVelbrinLib

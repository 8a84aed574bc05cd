#pragma once
// The lists the preset-pack validator checks presets against: known sound designers,
// tribute artists, and the pack names of the instruments whose packs are fixed.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <cstdint>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Sound designers and content partners (249 names); a designer outside it is "Invalid Sound Designer".
extern const ConstStringSet ValidSoundDesigners;
// Artists and bands, each followed by " Tribute" (66 names); a non-empty artist outside it
// is "Invalid Tribute Artist".
extern const ConstStringSet ValidTributeArtists;
// Pack names allowed for single presets of instrument 26 (32 names).
extern const ConstStringSet ValidPacksInstrument26;
// Pack names allowed for presets of instrument 22 (5 names).
extern const ConstStringSet ValidPacksInstrument22;
// Pack names allowed for presets of instrument 66: its name followed by " 2.0".
extern const ConstStringSet ValidPacksInstrument66;

// The fixed pack list of an instrument (22, 66, or 26 in single mode, mode 0), or null
// when its packs are not fixed.
const ConstStringSet* FindValidPacks(uint32_t instrumentId, int32_t mode);

} // namespace Velbrin::JuceVelbrinLib

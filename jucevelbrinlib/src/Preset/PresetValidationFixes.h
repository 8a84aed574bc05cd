#pragma once
// The automatic repairs the preset-pack validator offers for some of its findings:
// characteristics outside the vocabulary, a type that does not match the subtype, macro
// ranges outside 0..1 and corrupted macros of the main slot.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <cstdint>

namespace Velbrin::JuceVelbrinLib {

// Drops the characteristic values that the table of the preset's kind (effect or
// instrument) does not allow, in the categories the table knows; other categories stay
// whole. Always true.
bool RemoveUnauthorizedCharacteristics(PresetDataId& id);

// Sets the type to the first type, in key order of the kind's type table, that lists the
// subtype and differs from the current type. True when the type changed.
bool ForceTypeFromSubtype(PresetDataId& id);

// Repairs the macro ranges of one slot (keys prefixed "_Slot" + slot + "_" for slots
// other than 0): a macro with at most one mapping on the identity curve whose range leaves
// 0..1 gets the range 0..1 and a macro value that reaches the same parameter value.
// True when a macro changed.
bool FixMacroMinMaxOnSlot(PresetData& preset, int32_t slot);

// Slot 0, and slots 1 and 2 for instrument 60. True when a macro changed.
bool FixMacroMinMax(PresetData& preset);

// Removes every macro parameter of slot 0 (the hardware mappings included) and leaves
// the prefixed macros of the other slots alone. True when something was removed.
bool RemoveCorruptedMainSlotMacros(PresetData& preset);

} // namespace Velbrin::JuceVelbrinLib

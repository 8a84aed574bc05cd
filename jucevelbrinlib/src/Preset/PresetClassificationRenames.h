#pragma once
// The renames of preset types, subtypes and characteristics that bring presets of older
// versions to the current vocabulary.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Old type -> current type.
extern const ConstMap<std::string_view, std::string_view> TypeRenames;
// Type -> (old subtype -> current subtype).
extern const ConstMap<std::string_view, ConstMap<std::string_view, std::string_view>> SubtypeRenamesByType;
// Old characteristic -> current characteristic; an empty current text drops it.
extern const ConstMap<std::string_view, std::string_view> CharacteristicRenames;

} // namespace Velbrin::JuceVelbrinLib

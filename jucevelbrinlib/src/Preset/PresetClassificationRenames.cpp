#include "jucevelbrinlib/src/Preset/PresetClassificationRenames.h"

#include <utility>

namespace Velbrin::JuceVelbrinLib {

namespace {

using Rename = std::pair<std::string_view, std::string_view>;
using RenameTable = ConstMap<std::string_view, std::string_view>;

constexpr Rename kTypeRenames[] = {
    {"Brass", "Brass & Winds"},
    {"Guitar", "Keys"},
    {"Percussion", "Drums"},
    {"Percussive", "Drums"},
    {"SFX", "Sound Effects"},
    {"Synth Lead", "Lead"},
};
static_assert(IsStrictlySortedByKey<Rename>(kTypeRenames));

constexpr Rename kBrassAndWindsSubtypeRenames[] = {
    {"Creative Brass", "Brass Hybrid"},
    {"Orchestral Brass", "Brass Acoustic"},
    {"Synth Brass", "Brass Synth"},
    {"Wind Ensemble", "Winds Hybrid"},
    {"Woodwind", "Winds Acoustic"},
};
static_assert(IsStrictlySortedByKey<Rename>(kBrassAndWindsSubtypeRenames));

constexpr Rename kPianoSubtypeRenames[] = {
    {"Cinematic Piano", "Hybrid"},
    {"Creative Piano", "Hybrid"},
    {"Grand Piano", "Acoustic Grand"},
    {"Upright Piano", "Acoustic Upright"},
};
static_assert(IsStrictlySortedByKey<Rename>(kPianoSubtypeRenames));

constexpr std::pair<std::string_view, RenameTable> kSubtypeRenamesByType[] = {
    {"Brass & Winds", RenameTable{kBrassAndWindsSubtypeRenames}},
    {"Piano", RenameTable{kPianoSubtypeRenames}},
};
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, RenameTable>>(kSubtypeRenamesByType));

// An empty current text drops the characteristic.
constexpr Rename kCharacteristicRenames[] = {
    {"Aggressive", ""},
    {"Arpeggio", ""},
    {"Hip Hop / Trap", "Hip Hop/Trap"},
    {"Initial", ""},
    {"Kick", ""},
    {"Long", ""},
    {"Overdrive", "Distorted"},
    {"Phase", ""},
    {"Pop/Rock", "Pop"},
    {"Quiet", ""},
    {"Sequence", "Sequence/Loop"},
    {"Soundscapes", "Soundscape"},
    {"Synth Choir", ""},
    {"Woodwind", ""},
};
static_assert(IsStrictlySortedByKey<Rename>(kCharacteristicRenames));

} // namespace

constexpr RenameTable TypeRenames{kTypeRenames};
constexpr ConstMap<std::string_view, RenameTable> SubtypeRenamesByType{kSubtypeRenamesByType};
constexpr RenameTable CharacteristicRenames{kCharacteristicRenames};

} // namespace Velbrin::JuceVelbrinLib

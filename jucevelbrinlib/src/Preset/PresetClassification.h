#pragma once
// The vocabulary that classifies presets: types with their subtypes, characteristic
// categories with their values (each for instruments and for effects), legacy lists and factory packs.
#include "jucevelbrinlib/src/Preset/ConstTable.h"

#include <cstdint>
#include <string_view>

namespace Velbrin::JuceVelbrinLib {

// Type name -> its subtypes, for instrument presets (15 types) and effect presets (18 types).
extern const ConstMap<std::string_view, StringList> InstrumentTypeSubtypes;
extern const ConstMap<std::string_view, StringList> EffectTypeSubtypes;
// The 15 instrument types in the order in which the browser's type filter shows them.
extern const StringList TypeDisplayOrder;
// The 11 types of the older vocabulary; a name's position is the category number the
// synthesizer stores with a preset.
extern const StringList LegacyTypes;
// Characteristic category -> its allowed values, for instruments and for effects.
extern const ConstMap<std::string_view, StringList> InstrumentCharacteristicCategories;
extern const ConstMap<std::string_view, StringList> EffectCharacteristicCategories;
// The 23 characteristics of the older vocabulary.
extern const StringList LegacyCharacteristics;

inline constexpr std::string_view FactoryPackName = "Factory";
inline constexpr std::string_view VintageFactoryPackName = "Vintage Factory";
// Factory pack names, by the instruments they serve.
extern const StringList FactoryPacks; // every instrument not named below
extern const StringList EffectFactoryPacks; // effect instruments
extern const StringList ChromavoxFactoryPacks; // 22
extern const StringList TessavaneFactoryPacks; // 66
extern const StringList QuarvelFactoryPacks; // 48, this editor's synthesizer
extern const StringList SonalithFactoryPacks; // 60, the multi-preset player

// The type table of a preset's kind: the effect table when the instrument is an effect.
const ConstMap<std::string_view, StringList>& GetTypeSubtypes(uint32_t instrumentId);
// The characteristic table of a preset's kind.
const ConstMap<std::string_view, StringList>& GetCharacteristicCategories(uint32_t instrumentId);
// The factory pack list of an instrument, chosen in the order 22, 66, 60, 48, effects, others.
StringList GetFactoryPacks(uint32_t instrumentId);
// The legacy type of a stored category number; empty when the number has no name.
std::string_view GetLegacyTypeName(int32_t number);

} // namespace Velbrin::JuceVelbrinLib

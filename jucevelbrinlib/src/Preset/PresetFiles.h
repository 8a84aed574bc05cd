#pragma once
// Where preset files lie: the presets folder, the side files of factory presets and the
// default-preset file. Reading and writing preset files are static operations of
// PresetData (PresetData.h).
#include <string>

namespace Velbrin::JuceVelbrinLib {

// The folder of the preset files, logged on "description": "preset" beside the
// resources folder when it exists, else "Presets" in the maker's data folder when that
// exists; else the first of the two is created ("Presets" in the maker's data folder
// while no resources folder is set).
std::string GetPresetsFolder();

// The default preset's file: "tmp/defaultpreset.pref" beside the resources folder (the
// maker's data folder while no resources folder is set). The variation name goes
// before ".pref" only for an effect product with variations, which this one is not.
std::string GetDefaultPresetPath(const std::string& variationName);

// The side file that keeps the favourite flag of the factory preset at `presetPath`:
// root / "FactoryEdit" / instrument / bank kind / pack / name + ".info", the root
// being four levels above the file and a pack "Vintage Factory" written "Factory".
std::string GetFactoryModifiedInfoPath(const std::string& presetPath);

} // namespace Velbrin::JuceVelbrinLib

#pragma once
// Where the default preset of a configuration ("Mono", "MonoToStereo", "Stereo",
// "Factory" or none) is found: the user's default file, then the product's featured
// presets list, then the first file of the configuration's factory folder; and how
// that file is read into a preset record.
#include "jucevelbrinlib/src/Preset/PresetData.h"

#include <string>

namespace Velbrin::WrapperLib {

// The featured-presets list in the product's presets folder.
inline constexpr const char* kFeaturedPresetsFile = "presets.featured.xml";

// The path of the default preset, possibly relative to the presets folder; empty
// when there is none. An "item" element without "path" throws CException.
std::string FindDefaultPresetPath(const std::string& productName, const std::string& presetsFolder,
                                  const std::string& featuredFileName, const std::string& configuration);

// Reads the file (a relative path is tried below the presets folder when it does
// not open as it is) into the record and brings it to the current version. False,
// logged on "init", when the path is empty, the file is missing or cannot be read.
bool LoadDefaultPresetFile(const std::string& path, const std::string& presetsFolder,
                           JuceVelbrinLib::PresetData& record);

} // namespace Velbrin::WrapperLib

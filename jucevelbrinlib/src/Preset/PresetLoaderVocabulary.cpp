#include "jucevelbrinlib/src/Preset/PresetLoaderVocabulary.h"

#include <utility>

namespace Velbrin::JuceVelbrinLib {

namespace {
constexpr std::pair<std::string_view, int32_t> kModeRows[] = {
    {"all", kPresetLoaderModeAll},
    {"multi", kPresetLoaderModeMulti},
    {"single", kPresetLoaderModeSingle},
};
static_assert(IsStrictlySortedByKey<std::pair<std::string_view, int32_t>>(kModeRows));
} // namespace

constexpr ConstMap<std::string_view, int32_t> PresetLoaderModes{kModeRows};

int32_t GetPresetLoaderMode(std::string_view text)
{
    const int32_t* mode = PresetLoaderModes.FindValue(text);
    return mode != nullptr ? *mode : kPresetLoaderModeAll;
}

} // namespace Velbrin::JuceVelbrinLib

#include "jucevelbrinlib/src/Preset/PresetVariations.h"

#include <cmath>

namespace Velbrin::JuceVelbrinLib {

int32_t VariationIndexFromValue(float value, std::size_t count)
{
    if (count == 0)
        return 0;
    const float scaled = value * static_cast<float>(count);
    const auto last = static_cast<float>(count - 1);
    // Limit before converting: a NaN or a huge value must not reach the integer cast.
    if (!(scaled > 0.0f))
        return 0;
    const float truncated = std::trunc(scaled);
    return static_cast<int32_t>(truncated > last ? last : truncated);
}

} // namespace Velbrin::JuceVelbrinLib

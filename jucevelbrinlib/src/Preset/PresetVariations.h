#pragma once
// The variation an instrument's variation parameter selects: the parameter's value
// spread evenly over the instrument's variation names.
#include <cstddef>
#include <cstdint>

namespace Velbrin::JuceVelbrinLib {

// value x count truncated toward zero, limited to 0 .. count - 1; 0 without names.
int32_t VariationIndexFromValue(float value, std::size_t count);

} // namespace Velbrin::JuceVelbrinLib

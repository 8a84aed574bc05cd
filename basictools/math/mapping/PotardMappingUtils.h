#pragma once
// Builds knob mappings from their type number and two parameters, or from the
// text form used in the parameter and UI descriptions, such as "X(2)".
#include "basictools/math/mapping/PotardMappingVariant.h"

#include <string>

namespace Velbrin::MappingTools {

// Type numbers of the mappings (as stored in descriptions and presets).
enum PotardMappingType : unsigned {
    kPotardMappingNone = 0,
    kPotardMappingLinear = 1,
    kPotardMappingX = 2,
    kPotardMappingInvX = 3,
    kPotardMappingExp = 4,
    kPotardMappingBipolarExp = 5,
    kPotardMappingBipolarX = 6,
    kPotardMappingBipolarVariableCenterInvPow = 7,
    kPotardMappingPotA = 8,
    kPotardMappingEnveloppeTime = 9,
    kPotardMappingMixerTime = 10,
    kPotardMappingVuMeter = 11,
    kPotardMappingHarmonic = 12,
    kPotardMappingReverse = 13,
    kPotardMappingPiecewiseLinear = 14,
    kPotardMappingInverse = 15,
    kPotardMappingStToFreq = 16,
    kPotardMappingLastType = kPotardMappingStToFreq
};

// Builds the mapping of a type from its parameters p1 and p2 (ignored by the
// types that take none). Throws CException "Potard Mapping not found." for a
// type above 16, and the Inverse mapping's range errors for type 15.
PotardMappingVariant CreatePotardMapping(unsigned type, float p1, float p2);

// Reads a text form "Name", "Name(p1)" or "Name(p1,p2)". Throws CException
// "Not well formed mapping tag ..." when the parameters cannot be read and
// "Potard Mapping not found <text>" for an unknown name.
PotardMappingVariant ParsePotardMapping(const std::string& text);

// The text name of a type ("X", "PotA", ...); "" for type 0 and unknown types.
std::string GetPotardMappingName(unsigned type);

} // namespace Velbrin::MappingTools

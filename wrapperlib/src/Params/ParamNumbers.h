#pragma once
// The small numeric functions shared by the parameter code and its users: value texts
// with automatic precision, curved segments, and normalised <-> integer conversions.
#include "basictools/math/mapping/RangedPotardMapping.h"

#include <string>

namespace Velbrin::WrapperLib {

using MappingTools::PotardRange;

// Decimal text of the value (classic locale, at most 63 characters). A negative
// precision is chosen from the magnitude: below 0.0005 gives 2, below 1 gives 3, below
// 10 gives 2, below 100 gives 1, else 0. A value that rounds to zero prints unsigned.
std::string FormatParamValue(float value, int precision);
// The precision the automatic rule chooses for a value.
int ResolveAutoPrecision(float value, int precision);

// Text of a plain value of a mapping with its two precisions: mode 0 uses the
// precision, mode 2 the fine-tune precision with its surplus trailing zeros removed
// (all or none), any other mode the fine-tune precision.
std::string FormatRangeValue(const PotardRange& range, float value, int mode);

// Value at x on a curved segment from (x0, y0) to (x1, y1). Curve 0 is straight, a
// negative curve rises quickly, a positive one slowly; +-1000 and beyond hold y0 / jump to y1.
float InterpolateCurve(float x0, float y0, float x1, float y1, float x, float curve);

// A normalised value scaled into [low, high] and rounded halves away from zero.
int NormalizedToIntRange(float value, int low, int high);
// The item index of a normalised value among count items (0 when count < 1).
int NormalizedToIndex(float value, int count);
// The normalised value of an item index among count items (0 when count is 1).
float IndexToNormalized(int index, int count);

} // namespace Velbrin::WrapperLib

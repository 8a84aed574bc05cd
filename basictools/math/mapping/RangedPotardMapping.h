#pragma once
// A knob mapping with the parameter's range, display precisions and direction:
// converts between a parameter's value and its knob position. A value type.
#include "basictools/math/mapping/PotardMappingVariant.h"

#include <string>

namespace Velbrin::MappingTools {

class RangedPotardMapping {
public:
    // Linear over 0 to 1.
    RangedPotardMapping();
    // The mapping of a type (p2 = 0.5) over minimum to maximum; type 0 always
    // gets the range 0 to 1. Throws what CreatePotardMapping throws.
    RangedPotardMapping(float minimum, float maximum, unsigned type, float p1);
    // A mapping already built (by CreatePotardMapping or ParsePotardMapping).
    RangedPotardMapping(float minimum, float maximum, const PotardMappingVariant& mapping);
    // A mapping read from its text form (ParsePotardMapping).
    RangedPotardMapping(float minimum, float maximum, const std::string& text);
    // A custom mapping (which must outlive this object and its copies) over
    // the range of values it reports.
    explicit RangedPotardMapping(const IPotardMappingCustom& custom);

    RangedPotardMapping(const RangedPotardMapping& other);
    RangedPotardMapping& operator=(const RangedPotardMapping& other);
    // Copies, then leaves the source holding a linear mapping (its range,
    // precisions and flags unchanged).
    RangedPotardMapping(RangedPotardMapping&& other) noexcept;
    RangedPotardMapping& operator=(RangedPotardMapping&& other) noexcept;
    ~RangedPotardMapping() = default;

    // Knob position in [0, 1] of a parameter value.
    float ValueToNormalized(float value) const;
    // Parameter value of a knob position.
    float NormalizedToValue(float position) const;

    // Replaces the mapping; the range and flags stay.
    void SetMapping(const PotardMappingVariant& mapping);
    const PotardMappingVariant& GetVariant() const { return mHolder; }
    const IPotardMapping& GetMapping() const { return *mActiveMapping; }
    // Points the active mapping at the held one and refreshes the raw-value flag.
    void UpdateActiveMapping();

    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    void SetRange(float minimum, float maximum);

    // Decimals for the value as text; -1 when chosen from the value's magnitude.
    int GetPrecision() const { return mPrecision; }
    void SetPrecision(int precision) { mPrecision = precision; }
    int GetPrecisionFineTune() const { return mPrecisionFineTune; }
    void SetPrecisionFineTune(int precision) { mPrecisionFineTune = precision; }

    // True when the mapping yields the parameter's value itself (no scaling).
    bool IsRawValue() const { return mAbsolute; }
    bool IsFlipped() const { return mFlipped; }
    void SetFlipped(bool flipped) { mFlipped = flipped; }

private:
    void CopyFrom(const RangedPotardMapping& other);

    const IPotardMapping* mActiveMapping = nullptr;
    PotardMappingVariant mHolder;
    float mMin = 0.0f;
    float mMax = 1.0f;
    int mPrecision = -1;
    int mPrecisionFineTune = -1;
    bool mAbsolute = false;
    bool mFlipped = false;
};

// The name other parts of the system use for the ranged mapping.
using PotardRange = RangedPotardMapping;

} // namespace Velbrin::MappingTools

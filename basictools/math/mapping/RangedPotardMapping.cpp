#include "basictools/math/mapping/RangedPotardMapping.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <cmath>

namespace Velbrin::MappingTools {

namespace {

// Clamps to [0, 1], a NaN giving 0.
float ClampUnit(float x)
{
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f;
}

} // namespace

RangedPotardMapping::RangedPotardMapping()
{
    UpdateActiveMapping();
}

RangedPotardMapping::RangedPotardMapping(float minimum, float maximum, unsigned type, float p1)
    : mHolder(CreatePotardMapping(type, p1, 0.5f)), mMin(minimum), mMax(maximum)
{
    if (type == kPotardMappingNone) {
        mMin = 0.0f;
        mMax = 1.0f;
    }
    UpdateActiveMapping();
}

RangedPotardMapping::RangedPotardMapping(float minimum, float maximum, const PotardMappingVariant& mapping)
    : mHolder(mapping), mMin(minimum), mMax(maximum)
{
    UpdateActiveMapping();
}

RangedPotardMapping::RangedPotardMapping(float minimum, float maximum, const std::string& text)
    : RangedPotardMapping(minimum, maximum, ParsePotardMapping(text))
{
}

RangedPotardMapping::RangedPotardMapping(const IPotardMappingCustom& custom)
    : RangedPotardMapping(custom.GetMin(), custom.GetMax(), PotardMappingVariant(&custom))
{
}

RangedPotardMapping::RangedPotardMapping(const RangedPotardMapping& other)
{
    CopyFrom(other);
}

RangedPotardMapping& RangedPotardMapping::operator=(const RangedPotardMapping& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

RangedPotardMapping::RangedPotardMapping(RangedPotardMapping&& other) noexcept
{
    CopyFrom(other);
    other.mHolder = PotardMappingVariant();
    other.UpdateActiveMapping();
}

RangedPotardMapping& RangedPotardMapping::operator=(RangedPotardMapping&& other) noexcept
{
    if (this != &other) {
        CopyFrom(other);
        other.mHolder = PotardMappingVariant();
        other.UpdateActiveMapping();
    }
    return *this;
}

void RangedPotardMapping::CopyFrom(const RangedPotardMapping& other)
{
    mHolder.Assign(other.mHolder);
    UpdateActiveMapping();
    mMin = other.mMin;
    mMax = other.mMax;
    mPrecision = other.mPrecision;
    mPrecisionFineTune = other.mPrecisionFineTune;
    mFlipped = other.mFlipped;
}

void RangedPotardMapping::UpdateActiveMapping()
{
    mActiveMapping = &mHolder.Get();
    mAbsolute = mActiveMapping->IsRawValue();
}

void RangedPotardMapping::SetMapping(const PotardMappingVariant& mapping)
{
    mHolder.Assign(mapping);
    UpdateActiveMapping();
}

void RangedPotardMapping::SetRange(float minimum, float maximum)
{
    mMin = minimum;
    mMax = maximum;
}

float RangedPotardMapping::ValueToNormalized(float value) const
{
    float x = value;
    if (!mAbsolute) {
        const float lo = std::min(mMin, mMax);
        const float hi = std::max(mMin, mMax);
        float clamped = value;
        if (!(clamped >= lo))
            clamped = lo;
        else if (clamped > hi)
            clamped = hi;
        const float span = mMax - mMin;
        x = (span != 0.0f && !std::isnan(span)) ? (clamped - mMin) / span : 0.0f;
    }
    float y = mActiveMapping->Unmap(x);
    if (mFlipped)
        y = 1.0f - y;
    return ClampUnit(y);
}

float RangedPotardMapping::NormalizedToValue(float position) const
{
    if (mFlipped)
        position = 1.0f - position;
    const float mapped = mActiveMapping->Map(ClampUnit(position));
    if (mAbsolute)
        return mapped;
    return mapped * (mMax - mMin) + mMin;
}

} // namespace Velbrin::MappingTools

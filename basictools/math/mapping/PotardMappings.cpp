#include "basictools/math/mapping/PotardMappings.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/SimdMath4.h"

#include <algorithm>
#include <cmath>

namespace Velbrin::MappingTools {

namespace {

// The per-value batch form: Map applied to every value.
void MapEachValue(const IPotardMapping& mapping, float* values, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        values[i] = mapping.Map(values[i]);
}

#if !VELBRIN_MAPPING_SSE2
// Without SSE2 the four-wide forms keep their contract (whole groups of four
// only) and convert through Map.
void MapGroupsOf4(const IPotardMapping& mapping, float* values, unsigned count)
{
    MapEachValue(mapping, values, count / 4 * 4);
}
#endif

float Sign(float t)
{
    return t > 0.0f ? 1.0f : (t < 0.0f ? -1.0f : 0.0f);
}

// Linear interpolation in a table spread evenly over [0, 1].
float InterpolateTable(const float* table, int nbPoints, float x)
{
    const float f = static_cast<float>(nbPoints - 1) * x;
    const int i = std::min(static_cast<int>(f), nbPoints - 2);
    const float r = f - static_cast<float>(i);
    return (1.0f - r) * table[i] + r * table[i + 1];
}

// The inverse of InterpolateTable for a value strictly inside the table.
float UninterpolateTable(const float* table, int nbPoints, float y, float step)
{
    int i = 0;
    while (i < nbPoints - 2 && !(y <= table[i + 1]))
        ++i;
    return ((y - table[i]) / (table[i + 1] - table[i]) + static_cast<float>(i)) * step;
}

} // namespace

// ---- Linear, reverse ---------------------------------------------------------

void LinearPotardMapping::MapBuffer(float*, unsigned) const
{
    // The identity leaves the values as they are.
}

void ReversePotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    Simd::ForEachGroupOf4(values, count, [&](__m128 x) { return _mm_sub_ps(one, x); });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

// ---- Power curves ------------------------------------------------------------

float PolynomialPotardMapping::Map(float x) const
{
    return std::pow(x, mPower);
}

float PolynomialPotardMapping::Unmap(float y) const
{
    return std::pow(y, 1.0f / mPower);
}

void PolynomialPotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 power = _mm_set1_ps(mPower);
    Simd::ForEachGroupOf4(values, count, [&](__m128 x) { return Simd::Pow4(x, power); });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

float InvPolynomialPotardMapping::Map(float x) const
{
    return 1.0f - std::pow(1.0f - x, mPower);
}

float InvPolynomialPotardMapping::Unmap(float y) const
{
    return 1.0f - std::pow(1.0f - y, 1.0f / mPower);
}

void InvPolynomialPotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 power = _mm_set1_ps(mPower);
    Simd::ForEachGroupOf4(values, count,
                          [&](__m128 x) { return _mm_sub_ps(one, Simd::Pow4(_mm_sub_ps(one, x), power)); });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

float BipolarPolynomialPotardMapping::Map(float x) const
{
    const float t = 2.0f * x - 1.0f;
    return 0.5f + 0.5f * Sign(t) * std::pow(std::fabs(t), mPower);
}

float BipolarPolynomialPotardMapping::Unmap(float y) const
{
    if (y > 0.5f)
        return (std::pow(2.0f * y - 1.0f, 1.0f / mPower) + 1.0f) * 0.5f;
    return 0.5f - std::pow(1.0f - 2.0f * y, 1.0f / mPower) * 0.5f;
}

void BipolarPolynomialPotardMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

float BipolarVariableCenterInvPowPotardMapping::Curve(float x, float power) const
{
    const float c = mCenter;
    if (x > c)
        return c + (1.0f - c) * (1.0f - std::pow(1.0f - (x - c) / (1.0f - c), power));
    return c * std::pow(x / c, power);
}

float BipolarVariableCenterInvPowPotardMapping::Map(float x) const
{
    return Curve(x, mPower);
}

float BipolarVariableCenterInvPowPotardMapping::Unmap(float y) const
{
    return Curve(y, 1.0f / mPower);
}

void BipolarVariableCenterInvPowPotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 power = _mm_set1_ps(mPower);
    const __m128 c = _mm_set1_ps(mCenter);
    const __m128 oneMinusC = _mm_sub_ps(one, c);
    Simd::ForEachGroupOf4(values, count, [&](__m128 x) {
        // One power per value: the base of the branch that the value takes.
        const __m128 above = _mm_cmpgt_ps(x, c);
        const __m128 upperBase = _mm_sub_ps(one, _mm_div_ps(_mm_sub_ps(x, c), oneMinusC));
        const __m128 powered = Simd::Pow4(Simd::Select4(above, upperBase, _mm_div_ps(x, c)), power);
        const __m128 upper = _mm_add_ps(c, _mm_mul_ps(oneMinusC, _mm_sub_ps(one, powered)));
        return Simd::Select4(above, upper, _mm_mul_ps(c, powered));
    });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

// ---- Exponential curves ------------------------------------------------------

float ExponentialPotardMapping::ScaleForSteepness(float steepness)
{
    return 1.0f / (std::exp(steepness) - 1.0f);
}

float ExponentialPotardMapping::Map(float x) const
{
    return (std::exp(mSteepness * x) - 1.0f) * mScale;
}

float ExponentialPotardMapping::Unmap(float y) const
{
    return std::log(y / mScale + 1.0f) / mSteepness;
}

void ExponentialPotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 k = _mm_set1_ps(mSteepness);
    const __m128 s = _mm_set1_ps(mScale);
    Simd::ForEachGroupOf4(values, count,
                          [&](__m128 x) { return _mm_mul_ps(_mm_sub_ps(Simd::Exp4(_mm_mul_ps(k, x)), one), s); });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

float BipolarExpPotardMapping::Map(float x) const
{
    if (x > 0.5f)
        return ((std::exp((2.0f * x - 1.0f) * mSteepness) - 1.0f) * mScale + 1.0f) * 0.5f;
    return (1.0f - (std::exp((1.0f - 2.0f * x) * mSteepness) - 1.0f) * mScale) * 0.5f;
}

float BipolarExpPotardMapping::Unmap(float y) const
{
    const float invScale = 1.0f / mScale;
    const float invSteepness = 1.0f / mSteepness;
    if (y > 0.5f)
        return (std::log((2.0f * y - 1.0f) * invScale + 1.0f) * invSteepness + 1.0f) * 0.5f;
    return (1.0f - std::log((1.0f - 2.0f * y) * invScale + 1.0f) * invSteepness) * 0.5f;
}

void BipolarExpPotardMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 k = _mm_set1_ps(mSteepness);
    const __m128 s = _mm_set1_ps(mScale);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    Simd::ForEachGroupOf4(values, count, [&](__m128 x) {
        // Both halves share e^(|2x - 1| k); the lower half subtracts it.
        const __m128 t = _mm_sub_ps(_mm_mul_ps(two, x), one);
        const __m128 d = _mm_mul_ps(_mm_sub_ps(Simd::Exp4(_mm_mul_ps(_mm_and_ps(t, absMask), k)), one), s);
        const __m128 signedD = Simd::Select4(_mm_cmpgt_ps(x, half), d, _mm_sub_ps(_mm_setzero_ps(), d));
        return _mm_mul_ps(_mm_add_ps(one, signedD), half);
    });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

// ---- Fixed tables ------------------------------------------------------------

const float EnveloppeTimeMapping::kTable[kNbPoints] = {
    0.0f,         0.00027507564f, 0.0010502888f, 0.0021755984f, 0.0035509765f, 0.005501513f, 0.008077221f,
    0.01192828f,  0.017554827f,   0.025682062f,  0.037835404f,  0.049538624f,  0.07797144f,  0.09225037f,
    0.1501913f,   0.19727924f,    0.29808196f,   0.37982947f,   0.5333717f,    0.6857886f,   1.0f};

float EnveloppeTimeMapping::Map(float x) const
{
    if (x >= 1.0f)
        return 1.0f;
    if (!(x > 0.0f))
        return 0.0f;
    return InterpolateTable(kTable, kNbPoints, x);
}

float EnveloppeTimeMapping::Unmap(float y) const
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y > 0.0f))
        return 0.0f;
    return UninterpolateTable(kTable, kNbPoints, y, 0.05f);
}

void EnveloppeTimeMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

const float MixerTimeMapping::kTable[kNbPoints] = {0.0f,        0.0014065391f, 0.0041949414f, 0.008587291f,
                                                   0.019222703f, 0.03842073f,   0.09179519f,   0.28584823f,
                                                   0.55262184f,  1.0f};

float MixerTimeMapping::Map(float x) const
{
    if (x >= 1.0f)
        return 1.0f;
    if (!(x >= 0.0f))
        return 0.0f;
    return InterpolateTable(kTable, kNbPoints, x);
}

float MixerTimeMapping::Unmap(float y) const
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y >= 0.0f))
        return 0.0f;
    return UninterpolateTable(kTable, kNbPoints, y, 0.11111111f);
}

void MixerTimeMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

// ---- Meter -------------------------------------------------------------------

float VuMeterMapping::Unmap(float y) const
{
    const float a = std::pow(10.0f, -3.0f * y);
    const float level = std::log10(a);
    float g = 0.0f;
    if (a > 0.1f)
        g = 0.5f * level + 1.0f;
    else if (a > 0.031622775f)
        g = 0.4f * level + 0.9f;
    else if (a > 0.01f)
        g = 0.3f * level + 0.75f;
    else if (a > 0.0031622776f)
        g = 0.15f * level + 0.45f;
    else if (a > 0.001f)
        g = 0.05f * level + 0.2f;
    else if (a > 0.00031622776f)
        g = 0.1f * level + 0.35f;
    return 1.0f - g;
}

void VuMeterMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

// ---- Raw-value curves --------------------------------------------------------

float HarmonicMapping::Map(float x) const
{
    if (x < 0.5f)
        return 1.0f / (2.0f * x * (1.0f - mRatio) + mRatio);
    if (x == 0.5f)
        return 1.0f;
    return (2.0f * x - 1.0f) * (mRatio - 1.0f) + 1.0f;
}

float HarmonicMapping::Unmap(float y) const
{
    if (y < 1.0f)
        return 0.5f / (1.0f - mRatio) * (1.0f / y - mRatio);
    if (y == 1.0f)
        return 0.5f;
    return 0.5f / (mRatio - 1.0f) * (y - 1.0f) + 0.5f;
}

void HarmonicMapping::MapBuffer(float* values, unsigned count) const
{
#if VELBRIN_MAPPING_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 h = _mm_set1_ps(mRatio);
    const __m128 oneMinusH = _mm_sub_ps(one, h);
    const __m128 hMinusOne = _mm_sub_ps(h, one);
    Simd::ForEachGroupOf4(values, count, [&](__m128 x) {
        const __m128 twoX = _mm_mul_ps(two, x);
        const __m128 reciprocal = _mm_div_ps(one, _mm_add_ps(_mm_mul_ps(twoX, oneMinusH), h));
        const __m128 linear = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(twoX, one), hMinusOne), one);
        return Simd::Select4(_mm_cmplt_ps(x, _mm_set1_ps(0.5f)), reciprocal, linear);
    });
#else
    MapGroupsOf4(*this, values, count);
#endif
}

float PiecewiseLinearPotardMapping::Map(float x) const
{
    if (x >= 0.75f)
        return (x - 0.75f) * 4.0f * (1.0f - mKnee) + mKnee;
    return x * 1.3333334f * mKnee;
}

float PiecewiseLinearPotardMapping::Unmap(float y) const
{
    const float x = y >= mKnee ? (y - mKnee) / (1.0f - mKnee) * 0.25f + 0.75f : y / mKnee * 0.75f;
    return std::clamp(x, 0.0f, 1.0f);
}

void PiecewiseLinearPotardMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

InversePotardMapping::InversePotardMapping(float minimum, float maximum)
    : mMin(minimum), mInvMax(1.0f / maximum), mMax(maximum), mInvMin(1.0f / minimum)
{
    if (!((minimum > 0.0f && maximum > 0.0f) || (minimum < 0.0f && maximum < 0.0f)))
        VELBRIN_THROW("Inverse Mapping range should not cross 0 value");
    if (!(maximum > minimum))
        VELBRIN_THROW("Max value must be bigger than min value");
}

float InversePotardMapping::Map(float x) const
{
    return (1.0f / (mInvMax + (mInvMin - mInvMax) * x) - mMin) / (mMax - mMin);
}

float InversePotardMapping::Unmap(float y) const
{
    return (1.0f / (mMin + (mMax - mMin) * y) - mInvMax) / (mInvMin - mInvMax);
}

void InversePotardMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

SemiToneToFreqMapping::SemiToneToFreqMapping(float baseFrequency, float semitoneSpan)
    : mBase(baseFrequency),
      mSpan(semitoneSpan),
      mOneTwelfth(1.0f / 12.0f),
      mInvBase(1.0f / baseFrequency),
      mInvSpan(1.0f / semitoneSpan)
{
}

float SemiToneToFreqMapping::Map(float x) const
{
    return std::pow(2.0f, x * mSpan * mOneTwelfth) * mBase;
}

float SemiToneToFreqMapping::Unmap(float y) const
{
    return std::log2(y * mInvBase) * mInvSpan * 12.0f;
}

void SemiToneToFreqMapping::MapBuffer(float* values, unsigned count) const
{
    MapEachValue(*this, values, count);
}

} // namespace Velbrin::MappingTools

#pragma once
// The closed set of knob curves that a ranged mapping stores in place: linear,
// power, exponential, bipolar, table-driven, harmonic, inverse and semitone.
#include "basictools/math/mapping/IPotardMapping.h"

namespace Velbrin::MappingTools {

// Identity: the position is the value.
class LinearPotardMapping final : public IPotardMapping {
public:
    float Map(float x) const override { return x; }
    float Unmap(float y) const override { return y; }
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }
};

// The knob runs the other way: 1 - x.
class ReversePotardMapping final : public IPotardMapping {
public:
    float Map(float x) const override { return 1.0f - x; }
    float Unmap(float y) const override { return 1.0f - y; }
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }
};

// x^p: slow start for p > 1.
class PolynomialPotardMapping final : public IPotardMapping {
public:
    explicit PolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mPower; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

private:
    float mPower;
};

// 1 - (1 - x)^p: fast start for p > 1.
class InvPolynomialPotardMapping : public IPotardMapping {
public:
    explicit InvPolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mPower; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

protected:
    float mPower;
};

// A power curve mirrored around the centre position 0.5.
class BipolarPolynomialPotardMapping final : public IPotardMapping {
public:
    explicit BipolarPolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mPower; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

private:
    float mPower;
};

// Two power curves meeting at a movable centre c, where position c gives value c.
class BipolarVariableCenterInvPowPotardMapping final : public InvPolynomialPotardMapping {
public:
    BipolarVariableCenterInvPowPotardMapping(float power, float center)
        : InvPolynomialPotardMapping(power), mCenter(center) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam2() const override { return mCenter; }
    void MapBuffer(float* values, unsigned count) const override;

private:
    float Curve(float x, float power) const;

    float mCenter;
};

// (e^(k x) - 1) * s, with s = 1 / (e^k - 1) so that the curve runs from 0 to 1.
class ExponentialPotardMapping : public IPotardMapping {
public:
    ExponentialPotardMapping(float steepness, float scale) : mSteepness(steepness), mScale(scale) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mSteepness; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

    // The scale that makes the curve of a steepness end at 1.
    static float ScaleForSteepness(float steepness);

protected:
    float mSteepness;
    float mScale;
};

// The exponential curve mirrored around the centre position 0.5.
class BipolarExpPotardMapping final : public ExponentialPotardMapping {
public:
    using ExponentialPotardMapping::ExponentialPotardMapping;
    float Map(float x) const override;
    float Unmap(float y) const override;
    void MapBuffer(float* values, unsigned count) const override;
};

// Envelope times: linear interpolation in a fixed table of 21 points.
class EnveloppeTimeMapping final : public IPotardMapping {
public:
    static constexpr int kNbPoints = 21;
    static const float kTable[kNbPoints];

    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }
};

// Mixer times: linear interpolation in a fixed table of 10 points.
class MixerTimeMapping final : public IPotardMapping {
public:
    static constexpr int kNbPoints = 10;
    static const float kTable[kNbPoints];

    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }
};

// Level meter scale: Unmap turns an attenuation (0 full level, 1 at -60 dB)
// into a meter position; there is no forward curve.
class VuMeterMapping final : public IPotardMapping {
public:
    float Map(float x) const override { return x == 1.0f ? 1.0f : 0.0f; }
    float Unmap(float y) const override;
    float GetParam1() const override { return 0.0f; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }
};

// A frequency ratio from 1/h (position 0) through 1 (centre) to h (position 1).
class HarmonicMapping final : public IPotardMapping {
public:
    explicit HarmonicMapping(float ratio) : mRatio(ratio) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mRatio; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return true; }

private:
    float mRatio;
};

// Two straight segments meeting at position 0.75 with value a.
class PiecewiseLinearPotardMapping final : public IPotardMapping {
public:
    explicit PiecewiseLinearPotardMapping(float kneeValue) : mKnee(kneeValue) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mKnee; }
    float GetParam2() const override { return 0.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

private:
    float mKnee;
};

// Linear interpolation in reciprocal space between a minimum and a maximum of
// one sign; runs downward (position 0 gives 1, position 1 gives 0).
class InversePotardMapping final : public IPotardMapping {
public:
    // Throws CException when the range crosses 0 or max is not above min.
    InversePotardMapping(float minimum, float maximum);
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mMin; }
    float GetParam2() const override { return mMax; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return false; }

private:
    float mMin;
    float mInvMax;
    float mMax;
    float mInvMin;
};

// A frequency f * 2^(x * n / 12): position 0 gives f, position 1 is n semitones up.
class SemiToneToFreqMapping final : public IPotardMapping {
public:
    SemiToneToFreqMapping(float baseFrequency, float semitoneSpan);
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParam1() const override { return mBase; }
    // The text form's second parameter is the span plus one.
    float GetParam2() const override { return mSpan + 1.0f; }
    void MapBuffer(float* values, unsigned count) const override;
    bool IsRawValue() const override { return true; }

private:
    float mBase;
    float mSpan;
    float mOneTwelfth;
    float mInvBase;
    float mInvSpan;
};

} // namespace Velbrin::MappingTools

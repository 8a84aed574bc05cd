#pragma once
// Four-wide single-precision exp, log and power for the mappings' batch forms:
// the Cephes polynomial approximations, evaluated with SSE2.
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#define VELBRIN_MAPPING_SSE2 1
#include <emmintrin.h>

namespace Velbrin::MappingTools::Simd {

// The argument of exp is clamped so that the result stays a finite float.
inline constexpr float kExpArgLimit = 88.3762626647949f;

inline __m128 Exp4(__m128 x)
{
    const __m128 one = _mm_set1_ps(1.0f);
    x = _mm_min_ps(x, _mm_set1_ps(kExpArgLimit));
    x = _mm_max_ps(x, _mm_set1_ps(-kExpArgLimit));

    // n = floor(x / ln 2 + 0.5), then x -= n * ln 2 in two parts for accuracy.
    __m128 fx = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(1.44269504088896341f)), _mm_set1_ps(0.5f));
    __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(fx));
    __m128 correction = _mm_and_ps(_mm_cmpgt_ps(truncated, fx), one);
    fx = _mm_sub_ps(truncated, correction);
    x = _mm_sub_ps(x, _mm_mul_ps(fx, _mm_set1_ps(0.693359375f)));
    x = _mm_sub_ps(x, _mm_mul_ps(fx, _mm_set1_ps(-2.12194440e-4f)));

    const __m128 z = _mm_mul_ps(x, x);
    __m128 y = _mm_set1_ps(1.9875691500e-4f);
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(1.3981999507e-3f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(8.3334519073e-3f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(4.1665795894e-2f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(1.6666665459e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(5.0000001201e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, z), x);
    y = _mm_add_ps(y, one);

    // 2^n built directly in the exponent bits.
    __m128i n = _mm_cvttps_epi32(fx);
    n = _mm_slli_epi32(_mm_add_epi32(n, _mm_set1_epi32(0x7f)), 23);
    return _mm_mul_ps(y, _mm_castsi128_ps(n));
}

// Natural logarithm; NaN for arguments at or below 0.
inline __m128 Log4(__m128 x)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 invalid = _mm_cmple_ps(x, _mm_setzero_ps());
    x = _mm_max_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x00800000))); // smallest normal

    __m128i exponent = _mm_srli_epi32(_mm_castps_si128(x), 23);
    x = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(~0x7f800000)));
    x = _mm_or_ps(x, _mm_set1_ps(0.5f)); // mantissa in [0.5, 1)
    exponent = _mm_sub_epi32(exponent, _mm_set1_epi32(0x7f));
    __m128 e = _mm_add_ps(_mm_cvtepi32_ps(exponent), one);

    // Mantissas below sqrt(1/2) are doubled so that x - 1 stays small.
    const __m128 small = _mm_cmplt_ps(x, _mm_set1_ps(0.707106781186547524f));
    const __m128 doubled = _mm_and_ps(x, small);
    x = _mm_sub_ps(x, one);
    e = _mm_sub_ps(e, _mm_and_ps(one, small));
    x = _mm_add_ps(x, doubled);

    const __m128 z = _mm_mul_ps(x, x);
    __m128 y = _mm_set1_ps(7.0376836292e-2f);
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-1.1514610310e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(1.1676998740e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-1.2420140846e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(1.4249322787e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-1.6668057665e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(2.0000714765e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-2.4999993993e-1f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(3.3333331174e-1f));
    y = _mm_mul_ps(_mm_mul_ps(y, x), z);
    y = _mm_add_ps(y, _mm_mul_ps(e, _mm_set1_ps(-2.12194440e-4f)));
    y = _mm_sub_ps(y, _mm_mul_ps(z, _mm_set1_ps(0.5f)));
    x = _mm_add_ps(x, y);
    x = _mm_add_ps(x, _mm_mul_ps(e, _mm_set1_ps(0.693359375f)));
    return _mm_or_ps(x, invalid);
}

// base^power as exp(power * ln base), with a base of exactly 0 giving 0.
inline __m128 Pow4(__m128 base, __m128 power)
{
    const __m128 result = Exp4(_mm_mul_ps(power, Log4(base)));
    return _mm_andnot_ps(_mm_cmpeq_ps(base, _mm_setzero_ps()), result);
}

// Picks a where mask is set, b elsewhere.
inline __m128 Select4(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Runs kernel over count/4 groups of four values in place; the rest is untouched.
template <class Kernel>
inline void ForEachGroupOf4(float* values, unsigned count, Kernel kernel)
{
    const unsigned groups = count / 4;
    for (unsigned g = 0; g < groups; ++g) {
        float* p = values + 4 * g;
        _mm_storeu_ps(p, kernel(_mm_loadu_ps(p)));
    }
}

} // namespace Velbrin::MappingTools::Simd
#endif

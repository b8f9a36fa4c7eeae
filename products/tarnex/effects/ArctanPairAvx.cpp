// Compiled with AVX (no FMA, so every lane rounds as the baseline path does). Only plain
// data and intrinsics here: an inline function instantiated in this file could be picked
// by the linker for a caller built for the baseline.
#include "tarnex/effects/ArctanPair.h"

#include "tarnex/effects/ArctanPairCoefficients.h"

#include <cstddef>

#if defined (KV_ARCTAN_PAIR_AVX)

#include <immintrin.h>

namespace Tarnex
{

namespace
{

namespace C = KV_ArctanPairCoefficients;

inline __m256d splat (double v) noexcept { return _mm256_set1_pd (v); }

inline __m256d select (__m256d mask, __m256d yes, __m256d no) noexcept
{
    return _mm256_or_pd (_mm256_and_pd (mask, yes), _mm256_andnot_pd (mask, no));
}

template <std::size_t n>
inline __m256d horner (__m256d z, const double (&c)[n]) noexcept
{
    __m256d r = splat (c[0]);

    for (std::size_t k = 1; k < n; ++k)
        r = _mm256_add_pd (_mm256_mul_pd (r, z), splat (c[k]));

    return r;
}

// Lane for lane the arithmetic of ArctanPair.cpp's atanOf and log1pOf.
inline __m256d atanOf (__m256d u) noexcept
{
    const __m256d signBit = splat (-0.0);
    const __m256d sign = _mm256_and_pd (u, signBit);
    // Works on |u|, as the arctangent is odd. The sum at the end is zero or positive, so or-ing
    // the sign bit back negates it and keeps -0.
    const __m256d t = _mm256_andnot_pd (signBit, u);

    const __m256d big = _mm256_cmp_pd (t, splat (C::tan3PiOver8), _CMP_GT_OS);
    const __m256d middle = _mm256_andnot_pd (big, _mm256_cmp_pd (t, splat (C::middleFrom), _CMP_GT_OS));
    const __m256d one = splat (1.0);
    const __m256d numerator = select (big, splat (-1.0), select (middle, _mm256_sub_pd (t, one), t));
    const __m256d denominator = select (big, t, select (middle, _mm256_add_pd (t, one), one));
    // For u = -2, t = 2 is in the middle range: z = 1/3, atan z is about 0.3217, adding pi/4 gives
    // 1.1071, and the sign makes it -1.1071.
    const __m256d z = _mm256_div_pd (numerator, denominator);
    const __m256d base = select (big, splat (C::halfPi), select (middle, splat (C::quarterPi), _mm256_setzero_pd()));
    // pi/4 is half of pi/2, so its rounding error is half as well. It joins the small reduced term
    // before base is added, where it can still count.
    const __m256d low = select (big, splat (C::halfPiLow), select (middle, splat (0.5 * C::halfPiLow), _mm256_setzero_pd()));

    const __m256d zz = _mm256_mul_pd (z, z);
    const __m256d ratio = _mm256_div_pd (_mm256_mul_pd (zz, horner (zz, C::atanP)), horner (zz, C::atanQ));
    const __m256d reduced = _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (z, ratio), z), low);
    return _mm256_or_pd (_mm256_add_pd (base, reduced), sign);
}

inline __m128i exponentsOf (__m128i bits) noexcept
{
    // The shift leaves each biased exponent in the low 32 bits of its 64-bit lane; the shuffle
    // then packs the two side by side, as the conversion to double takes 32-bit integers.
    const __m128i biased = _mm_srli_epi64 (_mm_and_si128 (bits, _mm_set1_epi64x (0x7ff0000000000000LL)), 52);
    return _mm_shuffle_epi32 (biased, _MM_SHUFFLE (3, 1, 2, 0));
}

inline __m256d log1pOf (__m256d v) noexcept
{
    const __m256d one = splat (1.0);
    const __m256d w = _mm256_add_pd (one, v);

    // w = 2^k m with m in [sqrt (1/2), sqrt 2); the exponents' integer work in halves.
    const __m256d exponentMask = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7ff0000000000000LL));
    // Replaces the exponent bits by those of 1.0, giving a mantissa in [1, 2). This relies on w
    // being positive, finite and normal, as it is for finite v >= 0.
    const __m256d mantissa = _mm256_or_pd (_mm256_andnot_pd (exponentMask, w), one);
    const __m256i bits = _mm256_castpd_si256 (w);
    const __m128i exponents = _mm_unpacklo_epi64 (exponentsOf (_mm256_castsi256_si128 (bits)),
                                                  exponentsOf (_mm256_extractf128_si256 (bits, 1)));
    __m256d k = _mm256_sub_pd (_mm256_cvtepi32_pd (exponents), splat (1023.0));
    const __m256d high = _mm256_cmp_pd (mantissa, splat (C::sqrtTwo), _CMP_GE_OS);
    // Halving a large mantissa keeps |s| below about 0.172, where the short series suffices. For v
    // = 2, w = 3 has mantissa 1.5, so m = 0.75, k = 2 and s = -1/7: 1.3863 - 0.2877 gives log 3 =
    // 1.0986.
    const __m256d m = select (high, _mm256_mul_pd (mantissa, splat (0.5)), mantissa);
    k = _mm256_add_pd (k, _mm256_and_pd (high, one));

    const __m256d s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
    const __m256d twoS = _mm256_add_pd (s, s);
    const __m256d ss = _mm256_mul_pd (s, s);
    const __m256d logM = _mm256_add_pd (twoS, _mm256_mul_pd (_mm256_mul_pd (twoS, ss), horner (ss, C::atanhSeries)));

    // For v = 1e-17, w rounds to 1 and the other terms come to zero, so this one alone carries the
    // result.
    const __m256d correction = _mm256_div_pd (_mm256_sub_pd (v, _mm256_sub_pd (w, one)), w);

    return _mm256_add_pd (_mm256_mul_pd (k, splat (C::ln2High)),
                          _mm256_add_pd (_mm256_add_pd (logM, _mm256_mul_pd (k, splat (C::ln2Low))), correction));
}

} // namespace

int KV_ArctanPair::processAvx (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    const bool ramp = step != 0.0f;
    const __m256d signBit = splat (-0.0);
    const __m128d lastX = x1, lastF = f1;
    // The upper half is the one read as the predecessor, and with m below 2 it goes back to x1 and
    // f1 unchanged.
    __m256d previousX = _mm256_set_m128d (lastX, lastX), previousF = _mm256_set_m128d (lastF, lastF);
    int j = 0;

    // Lanes: left and right of sample j, then of sample j + 1.
    for (; j + 1 < m; j += 2)
    {
        const float ga = ramp ? g0 + static_cast<float> (offset + j) * step : g1;
        const float gb = ramp ? g0 + static_cast<float> (offset + j + 1) * step : g1;
        const float da = 59.0f * ga + 1.0f, db = 59.0f * gb + 1.0f;
        const __m128 l = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (left + j));
        const __m128 r = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (right + j));
        const __m128 in = _mm_unpacklo_ps (l, r);
        const __m128 driven = _mm_mul_ps (_mm_mul_ps (_mm_setr_ps (da, da, db, db), in), _mm_set1_ps (0.4f));
        const __m256d x = _mm256_cvtps_pd (driven);

        const __m256d a = atanOf (_mm256_mul_pd (splat (1.8), x));
        const __m256d lg = log1pOf (_mm256_mul_pd (_mm256_mul_pd (splat (3.24), x), x));
        // The antiderivative needs no history, so both samples' values are computed together
        // before any difference is taken.
        const __m256d f = _mm256_mul_pd (splat (KV_Arctan::twoOverPi),
                                         _mm256_sub_pd (_mm256_mul_pd (x, a), _mm256_mul_pd (splat (0.277776), lg)));

        // Each lane's predecessor: the last pair's second sample, then this pair's first.
        const __m256d beforeX = _mm256_permute2f128_pd (previousX, x, 0x21);
        // Control 0x21 puts the first operand's upper half low and the second's lower half high.
        const __m256d beforeF = _mm256_permute2f128_pd (previousF, f, 0x21);
        const __m256d dx = _mm256_sub_pd (x, beforeX);
        __m256d y = _mm256_div_pd (_mm256_sub_pd (f, beforeF), dx);
        const __m256d near = _mm256_cmp_pd (_mm256_andnot_pd (signBit, dx), splat (KV_Arctan::threshold), _CMP_LT_OS);

        // A lane with dx = 0 has divided by zero by now, and select replaces its quotient: silence
        // gives 0/0 and leaves as the curve at 0, which is 0. The second arctangent is skipped
        // when neither sample needs it.
        if (_mm256_movemask_pd (near) != 0)
        {
            const __m256d midpoint = _mm256_mul_pd (splat (0.5), _mm256_add_pd (x, beforeX));
            const __m256d curve = _mm256_mul_pd (splat (KV_Arctan::twoOverPi), atanOf (_mm256_mul_pd (splat (1.8), midpoint)));
            y = select (near, curve, y);
        }

        previousX = x;
        previousF = f;

        const __m128 out = _mm256_cvtpd_ps (_mm256_mul_pd (y, splat (1.8)));
        _mm_storel_pi (reinterpret_cast<__m64*> (left + j), _mm_shuffle_ps (out, out, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storel_pi (reinterpret_cast<__m64*> (right + j), _mm_shuffle_ps (out, out, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    x1 = _mm256_extractf128_pd (previousX, 1);
    f1 = _mm256_extractf128_pd (previousF, 1);
    // Clears the upper register halves, so that SSE code running next pays no transition penalty;
    // the state has to be extracted before this.
    _mm256_zeroupper();
    return j;
}

} // namespace Tarnex

#endif

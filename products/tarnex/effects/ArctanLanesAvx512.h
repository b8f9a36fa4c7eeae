#pragma once

// The distortion shaper's arithmetic on eight double lanes, for the files built with AVX-512
// (F and DQ, no fused multiply-adds). Never included by a file built for the baseline: its
// functions would not compile there, and an inline function of a wider build could otherwise
// be picked by the linker for a baseline caller.
#include "tarnex/effects/Arctan.h"
#include "tarnex/effects/ArctanPairCoefficients.h"

#include <immintrin.h>

#include <cstddef>

namespace Tarnex::ArctanLanesAvx512
{

namespace C = KV_ArctanPairCoefficients;

inline __m512d splat (double v) noexcept { return _mm512_set1_pd (v); }

inline __m512d andNot (__m512d a, __m512d b) noexcept { return _mm512_andnot_pd (a, b); }

template <std::size_t n>
inline __m512d horner (__m512d z, const double (&c)[n]) noexcept
{
    __m512d r = splat (c[0]);

    for (std::size_t k = 1; k < n; ++k)
        r = _mm512_add_pd (_mm512_mul_pd (r, z), splat (c[k]));

    return r;
}

// Lane for lane the arithmetic of ArctanLanes.h's atanOf and log1pOf, selects as mask blends.
inline __m512d atanOf (__m512d u) noexcept
{
    const __m512d signBit = splat (-0.0);
    const __m512d sign = _mm512_and_pd (u, signBit);
    const __m512d t = andNot (signBit, u);

    const __mmask8 big = _mm512_cmp_pd_mask (t, splat (C::tan3PiOver8), _CMP_GT_OS);
    const __mmask8 middle = static_cast<__mmask8> (~big & _mm512_cmp_pd_mask (t, splat (C::middleFrom), _CMP_GT_OS));
    const __m512d one = splat (1.0);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d numerator = _mm512_mask_blend_pd (big, _mm512_mask_blend_pd (middle, t, _mm512_sub_pd (t, one)), splat (-1.0));
    const __m512d denominator = _mm512_mask_blend_pd (big, _mm512_mask_blend_pd (middle, one, _mm512_add_pd (t, one)), t);
    const __m512d z = _mm512_div_pd (numerator, denominator);
    const __m512d base = _mm512_mask_blend_pd (big, _mm512_mask_blend_pd (middle, zero, splat (C::quarterPi)), splat (C::halfPi));
    const __m512d low = _mm512_mask_blend_pd (big, _mm512_mask_blend_pd (middle, zero, splat (0.5 * C::halfPiLow)),
                                              splat (C::halfPiLow));

    const __m512d zz = _mm512_mul_pd (z, z);
    const __m512d ratio = _mm512_div_pd (_mm512_mul_pd (zz, horner (zz, C::atanP)), horner (zz, C::atanQ));
    const __m512d reduced = _mm512_add_pd (_mm512_add_pd (_mm512_mul_pd (z, ratio), z), low);
    return _mm512_or_pd (_mm512_add_pd (base, reduced), sign);
}

inline __m512d log1pOf (__m512d v) noexcept
{
    const __m512d one = splat (1.0);
    const __m512d w = _mm512_add_pd (one, v);

    // w = 2^k m with m in [sqrt (1/2), sqrt 2).
    const __m512i bits = _mm512_castpd_si512 (w);
    const __m512i exponentMask = _mm512_set1_epi64 (0x7ff0000000000000LL);
    const __m512d mantissa = _mm512_castsi512_pd (_mm512_or_si512 (_mm512_andnot_si512 (exponentMask, bits),
                                                                   _mm512_castpd_si512 (one)));
    const __m512i biased = _mm512_srli_epi64 (_mm512_and_si512 (bits, exponentMask), 52);
    __m512d k = _mm512_sub_pd (_mm512_cvtepi64_pd (biased), splat (1023.0));
    const __mmask8 high = _mm512_cmp_pd_mask (mantissa, splat (C::sqrtTwo), _CMP_GE_OS);
    const __m512d m = _mm512_mask_blend_pd (high, mantissa, _mm512_mul_pd (mantissa, splat (0.5)));
    k = _mm512_mask_add_pd (k, high, k, one);

    const __m512d s = _mm512_div_pd (_mm512_sub_pd (m, one), _mm512_add_pd (m, one));
    const __m512d twoS = _mm512_add_pd (s, s);
    const __m512d ss = _mm512_mul_pd (s, s);
    const __m512d logM = _mm512_add_pd (twoS, _mm512_mul_pd (_mm512_mul_pd (twoS, ss), horner (ss, C::atanhSeries)));

    const __m512d correction = _mm512_div_pd (_mm512_sub_pd (v, _mm512_sub_pd (w, one)), w);

    return _mm512_add_pd (_mm512_mul_pd (k, splat (C::ln2High)),
                          _mm512_add_pd (_mm512_add_pd (logM, _mm512_mul_pd (k, splat (C::ln2Low))), correction));
}

/** Four samples of both channels, interleaved, times (59 g + 1) x 0.4, with g as
    KV_ArctanPair::process takes it for samples `index` to index + 3. */
inline __m256 driveFour (__m256 in, float g0, float g1, float step, int index) noexcept
{
    float d[4];

    for (int i = 0; i < 4; ++i)
        d[i] = 59.0f * (step != 0.0f ? g0 + static_cast<float> (index + i) * step : g1) + 1.0f;

    const __m256 drives = _mm256_setr_ps (d[0], d[0], d[1], d[1], d[2], d[2], d[3], d[3]);
    return _mm256_mul_ps (_mm256_mul_ps (drives, in), _mm256_set1_ps (0.4f));
}

/** The second half of KV_Arctan's step on four samples of both channels: from their inputs x,
    interleaved (left and right of sample 0, then of 1, 2 and 3), atanOf (1.8 x) and
    log1pOf (3.24 x x), 1.8 times the shaped values in the same order. previousX and previousF
    hold the last four samples' inputs and antiderivatives, of which only the last pair of lanes
    is read, and take this group's. */
inline __m256 finishFour (__m512d x, __m512d a, __m512d lg, __m512d& previousX, __m512d& previousF) noexcept
{
    const __m512d signBit = splat (-0.0);
    const __m512d f = _mm512_mul_pd (splat (KV_Arctan::twoOverPi),
                                     _mm512_sub_pd (_mm512_mul_pd (x, a), _mm512_mul_pd (splat (0.277776), lg)));

    // Each lane's predecessor: the last group's fourth sample, then this group's first three.
    const __m512d beforeX = _mm512_castsi512_pd (_mm512_alignr_epi64 (_mm512_castpd_si512 (x), _mm512_castpd_si512 (previousX), 6));
    const __m512d beforeF = _mm512_castsi512_pd (_mm512_alignr_epi64 (_mm512_castpd_si512 (f), _mm512_castpd_si512 (previousF), 6));
    const __m512d dx = _mm512_sub_pd (x, beforeX);
    __m512d y = _mm512_div_pd (_mm512_sub_pd (f, beforeF), dx);
    const __mmask8 near = _mm512_cmp_pd_mask (andNot (signBit, dx), splat (KV_Arctan::threshold), _CMP_LT_OS);

    if (near != 0)
    {
        const __m512d midpoint = _mm512_mul_pd (splat (0.5), _mm512_add_pd (x, beforeX));
        const __m512d curve = _mm512_mul_pd (splat (KV_Arctan::twoOverPi), atanOf (_mm512_mul_pd (splat (1.8), midpoint)));
        y = _mm512_mask_blend_pd (near, y, curve);
    }

    previousX = x;
    previousF = f;
    return _mm512_cvtpd_ps (_mm512_mul_pd (y, splat (1.8)));
}

inline __m512d atanPart (__m512d x) noexcept  { return atanOf (_mm512_mul_pd (splat (1.8), x)); }
inline __m512d log1pPart (__m512d x) noexcept { return log1pOf (_mm512_mul_pd (_mm512_mul_pd (splat (3.24), x), x)); }

/** KV_Arctan's step on four samples of both channels, driven and interleaved in `driven`. */
inline __m256 shapeFour (__m256 driven, __m512d& previousX, __m512d& previousF) noexcept
{
    const __m512d x = _mm512_cvtps_pd (driven);
    return finishFour (x, atanPart (x), log1pPart (x), previousX, previousF);
}

} // namespace Tarnex::ArctanLanesAvx512

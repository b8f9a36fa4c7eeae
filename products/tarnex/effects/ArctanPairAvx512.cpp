// Compiled with AVX-512 (F and DQ) and without contraction into fused multiply-adds, so every
// lane rounds as the baseline path does. Only plain data and intrinsics here, as in
// ArctanPairAvx.cpp: an inline function instantiated in this file could be picked by the linker
// for a caller built for the baseline.
#include "tarnex/effects/ArctanPair.h"

#include "tarnex/effects/ArctanPairCoefficients.h"

#include <cstddef>

#if defined (KV_ARCTAN_PAIR_AVX512)

#include <immintrin.h>

namespace Tarnex
{

namespace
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

} // namespace

int KV_ArctanPair::processAvx512 (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    const bool ramp = step != 0.0f;
    const __m512d signBit = splat (-0.0);
    // Only the last pair of lanes is read as the predecessor.
    __m512d previousX = _mm512_insertf64x2 (_mm512_setzero_pd(), x1, 3);
    __m512d previousF = _mm512_insertf64x2 (_mm512_setzero_pd(), f1, 3);
    // Left and right of the four samples in their lanes, after interleaving.
    const __m256i leftThenRight = _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7);
    int j = 0;

    // Lanes: left and right of sample j, of j + 1, of j + 2 and of j + 3.
    for (; j + 3 < m; j += 4)
    {
        float d[4];

        for (int i = 0; i < 4; ++i)
            d[i] = 59.0f * (ramp ? g0 + static_cast<float> (offset + j + i) * step : g1) + 1.0f;

        const __m128 l = _mm_loadu_ps (left + j), r = _mm_loadu_ps (right + j);
        const __m256 in = _mm256_set_m128 (_mm_unpackhi_ps (l, r), _mm_unpacklo_ps (l, r));
        const __m256 drives = _mm256_setr_ps (d[0], d[0], d[1], d[1], d[2], d[2], d[3], d[3]);
        const __m256 driven = _mm256_mul_ps (_mm256_mul_ps (drives, in), _mm256_set1_ps (0.4f));
        const __m512d x = _mm512_cvtps_pd (driven);

        const __m512d a = atanOf (_mm512_mul_pd (splat (1.8), x));
        const __m512d lg = log1pOf (_mm512_mul_pd (_mm512_mul_pd (splat (3.24), x), x));
        const __m512d f = _mm512_mul_pd (splat (KV_Arctan::twoOverPi),
                                         _mm512_sub_pd (_mm512_mul_pd (x, a), _mm512_mul_pd (splat (0.277776), lg)));

        // Each lane's predecessor: the last block's fourth sample, then this block's first three.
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

        const __m256 out = _mm256_permutevar8x32_ps (_mm512_cvtpd_ps (_mm512_mul_pd (y, splat (1.8))), leftThenRight);
        _mm_storeu_ps (left + j, _mm256_castps256_ps128 (out));
        _mm_storeu_ps (right + j, _mm256_extractf128_ps (out, 1));
    }

    x1 = _mm512_extractf64x2_pd (previousX, 3);
    f1 = _mm512_extractf64x2_pd (previousF, 3);
    _mm256_zeroupper();
    return j;
}

} // namespace Tarnex

#endif

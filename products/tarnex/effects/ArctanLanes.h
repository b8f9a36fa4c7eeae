#pragma once

#if defined (__SSE2__)
 #include "tarnex/effects/Arctan.h"
 #include "tarnex/effects/ArctanPairCoefficients.h"

 #include <emmintrin.h>

 #include <array>
 #include <utility>

/** The distortion shaper's arithmetic on two double lanes (left and right), for the loops that
    run it one sample of both channels at a time. Built for the baseline instruction set only:
    the AVX form keeps its own copy (an inline function of a wider build could be picked by the
    linker for a baseline caller). */
namespace Tarnex::ArctanLanes
{

inline __m128d splat (double v) noexcept { return _mm_set1_pd (v); }

/** A constant pair in memory, so that the arithmetic reads it as an operand. */
struct alignas (16) Pair
{
    double lanes[2];
    operator __m128d() const noexcept { return _mm_load_pd (lanes); }
};

constexpr Pair pair (double v) noexcept { return { { v, v } }; }

inline __m128d select (__m128d mask, __m128d yes, __m128d no) noexcept
{
    return _mm_or_pd (_mm_and_pd (mask, yes), _mm_andnot_pd (mask, no));
}

template <size_t n>
inline __m128d horner (__m128d z, const std::array<Pair, n>& c) noexcept
{
    __m128d r = c[0];

    for (size_t k = 1; k < n; ++k)
        r = _mm_add_pd (_mm_mul_pd (r, z), c[k]);

    return r;
}

namespace C = KV_ArctanPairCoefficients;

template <size_t n, size_t... k>
constexpr std::array<Pair, n> pairsOf (const double (&c)[n], std::index_sequence<k...>) noexcept
{
    return { { pair (c[k])... } };
}

template <size_t n>
constexpr std::array<Pair, n> pairsOf (const double (&c)[n]) noexcept
{
    return pairsOf (c, std::make_index_sequence<n>());
}

inline constexpr auto atanP = pairsOf (C::atanP);
inline constexpr auto atanQ = pairsOf (C::atanQ);
inline constexpr auto atanhSeries = pairsOf (C::atanhSeries);
using C::tan3PiOver8, C::halfPi, C::quarterPi, C::halfPiLow, C::ln2High, C::ln2Low, C::sqrtTwo;

inline __m128d atanOf (__m128d u) noexcept
{
    const __m128d signBit = splat (-0.0);
    const __m128d sign = _mm_and_pd (u, signBit);
    const __m128d t = _mm_andnot_pd (signBit, u);

    // Reduced to |z| <= tan (pi / 8): atan t = pi/2 + atan (-1/t), or pi/4 + atan ((t-1)/(t+1)).
    const __m128d big = _mm_cmpgt_pd (t, splat (tan3PiOver8));
    const __m128d middle = _mm_andnot_pd (big, _mm_cmpgt_pd (t, splat (C::middleFrom)));
    const __m128d one = splat (1.0);
    const __m128d numerator = select (big, splat (-1.0), select (middle, _mm_sub_pd (t, one), t));
    const __m128d denominator = select (big, t, select (middle, _mm_add_pd (t, one), one));
    const __m128d z = _mm_div_pd (numerator, denominator);
    const __m128d base = select (big, splat (halfPi), select (middle, splat (quarterPi), _mm_setzero_pd()));
    const __m128d low = select (big, splat (halfPiLow), select (middle, splat (0.5 * halfPiLow), _mm_setzero_pd()));

    const __m128d zz = _mm_mul_pd (z, z);
    const __m128d ratio = _mm_div_pd (_mm_mul_pd (zz, horner (zz, atanP)), horner (zz, atanQ));
    const __m128d reduced = _mm_add_pd (_mm_add_pd (_mm_mul_pd (z, ratio), z), low);
    return _mm_or_pd (_mm_add_pd (base, reduced), sign);
}

inline __m128d log1pOf (__m128d v) noexcept
{
    const __m128d one = splat (1.0);
    const __m128d w = _mm_add_pd (one, v);

    // w = 2^k m with m in [sqrt (1/2), sqrt 2).
    const __m128i bits = _mm_castpd_si128 (w);
    const __m128i exponentMask = _mm_set1_epi64x (0x7ff0000000000000LL);
    const __m128d mantissa = _mm_castsi128_pd (
        _mm_or_si128 (_mm_andnot_si128 (exponentMask, bits), _mm_castpd_si128 (one)));
    const __m128i biased = _mm_srli_epi64 (_mm_and_si128 (bits, exponentMask), 52);
    __m128d k = _mm_sub_pd (_mm_cvtepi32_pd (_mm_shuffle_epi32 (biased, _MM_SHUFFLE (3, 1, 2, 0))), splat (1023.0));
    const __m128d high = _mm_cmpge_pd (mantissa, splat (sqrtTwo));
    const __m128d m = select (high, _mm_mul_pd (mantissa, splat (0.5)), mantissa);
    k = _mm_add_pd (k, _mm_and_pd (high, one));

    const __m128d s = _mm_div_pd (_mm_sub_pd (m, one), _mm_add_pd (m, one));
    const __m128d twoS = _mm_add_pd (s, s);
    const __m128d ss = _mm_mul_pd (s, s);
    const __m128d logM = _mm_add_pd (twoS, _mm_mul_pd (_mm_mul_pd (twoS, ss), horner (ss, atanhSeries)));

    // What 1 + v lost to rounding, relative to w (it matters where v is tiny).
    const __m128d correction = _mm_div_pd (_mm_sub_pd (v, _mm_sub_pd (w, one)), w);

    return _mm_add_pd (_mm_mul_pd (k, splat (ln2High)),
                       _mm_add_pd (_mm_add_pd (logM, _mm_mul_pd (k, splat (ln2Low))), correction));
}


/** KV_Arctan's step on both lanes, with x1 and f1 the previous inputs and antiderivatives:
    `driven` holds the two driven inputs in float lanes 0 and 1, and the result 1.8 times the
    shaped values there. */
inline __m128 shape (__m128 driven, __m128d& x1, __m128d& f1) noexcept
{
    const __m128d signBit = splat (-0.0);
    const __m128d x = _mm_cvtps_pd (driven);

    const __m128d a = atanOf (_mm_mul_pd (splat (1.8), x));
    const __m128d l = log1pOf (_mm_mul_pd (_mm_mul_pd (splat (3.24), x), x));
    const __m128d f = _mm_mul_pd (splat (KV_Arctan::twoOverPi), _mm_sub_pd (_mm_mul_pd (x, a), _mm_mul_pd (splat (0.277776), l)));

    const __m128d dx = _mm_sub_pd (x, x1);
    __m128d y = _mm_div_pd (_mm_sub_pd (f, f1), dx);
    const __m128d near = _mm_cmplt_pd (_mm_andnot_pd (signBit, dx), splat (KV_Arctan::threshold));

    if (_mm_movemask_pd (near) != 0)
    {
        const __m128d midpoint = _mm_mul_pd (splat (0.5), _mm_add_pd (x, x1));
        const __m128d curve = _mm_mul_pd (splat (KV_Arctan::twoOverPi), atanOf (_mm_mul_pd (splat (1.8), midpoint)));
        y = select (near, curve, y);
    }

    x1 = x;
    f1 = f;
    return _mm_cvtpd_ps (_mm_mul_pd (y, splat (1.8)));
}

} // namespace Tarnex::ArctanLanes

#endif

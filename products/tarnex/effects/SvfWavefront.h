#pragma once

#if defined (__SSE2__)
 #include <emmintrin.h>

namespace Tarnex
{

/** A KV_SvfOversampler chain's four sections side by side in one register, skewed by one
    sample per section: at step t section s works on sample t - s, whose input section s - 1
    produced at step t - 1. Every section does exactly its scalar arithmetic, so the output is
    the same, but the four recursions run in parallel instead of one after another. */
struct KV_SvfWavefront
{
    __m128 low, band;

    /** From the sections' (low, band) pairs, in order. */
    static KV_SvfWavefront load (const float* sections) noexcept
    {
        const __m128 first = _mm_loadu_ps (sections);        // l0 b0 l1 b1
        const __m128 second = _mm_loadu_ps (sections + 4);   // l2 b2 l3 b3
        return { _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)),
                 _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)) };
    }

    void store (float* sections) const noexcept
    {
        _mm_storeu_ps (sections, _mm_unpacklo_ps (low, band));
        _mm_storeu_ps (sections + 4, _mm_unpackhi_ps (low, band));
    }

    /** One step: `in` enters section 0, every section updates twice. */
    void step (__m128 a, float in) noexcept
    {
        const __m128 shifted = _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (low), 4));
        const __m128 x = _mm_move_ss (shifted, _mm_set_ss (in));

        for (int half = 0; half < 2; ++half)
        {
            low = _mm_add_ps (low, _mm_mul_ps (a, band));
            band = _mm_add_ps (band, _mm_mul_ps (a, _mm_sub_ps (_mm_sub_ps (x, low), band)));
        }
    }

    /** A step at a block's edges, where only the sections holding a sample of it move. */
    void stepMasked (__m128 a, float in, __m128 active) noexcept
    {
        const KV_SvfWavefront before = *this;
        step (a, in);
        low = _mm_or_ps (_mm_and_ps (active, low), _mm_andnot_ps (active, before.low));
        band = _mm_or_ps (_mm_and_ps (active, band), _mm_andnot_ps (active, before.band));
    }

    /** Section 3's output, for sample t - 3. */
    float output() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (low, low, _MM_SHUFFLE (3, 3, 3, 3))); }

    /** The sections that hold a sample of 0..m-1 at step t, where section s is on sample
        t - first - s. */
    static __m128 activeAt (int t, int m, int first = 0) noexcept
    {
        const __m128i sample = _mm_sub_epi32 (_mm_set1_epi32 (t - first), _mm_set_epi32 (3, 2, 1, 0));
        const __m128i started = _mm_cmpgt_epi32 (sample, _mm_set1_epi32 (-1));
        const __m128i inside = _mm_cmplt_epi32 (sample, _mm_set1_epi32 (m));
        return _mm_castsi128_ps (_mm_and_si128 (started, inside));
    }

    static constexpr int skew = 3;
};

} // namespace Tarnex

#endif

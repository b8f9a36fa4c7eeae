// Compiled with AVX2. Only plain code and intrinsics here: an inline function instantiated in
// this file could be picked by the linker for a caller built for the baseline.
#include "tarnex/dsp/OscWavetableSubWide.h"

#if defined (KV_OSC_WAVETABLE_AVX2)

#include <immintrin.h>

namespace korvane::ohm::dsp::OscWavetableSubWide
{

namespace
{
    // Lane by lane OscWavetableSub.cpp's mulHigh, halve, toInt16 and readFour.
    inline __m256i mulHigh (__m256i v, __m256i f) noexcept
    {
        const __m256i even = _mm256_srli_epi64 (_mm256_mul_epu32 (v, f), 32);
        const __m256i odd = _mm256_mul_epu32 (_mm256_srli_epi64 (v, 32), _mm256_srli_epi64 (f, 32));
        const __m256i high = _mm256_or_si256 (even, _mm256_and_si256 (odd, _mm256_set_epi32 (-1, 0, -1, 0, -1, 0, -1, 0)));
        return _mm256_sub_epi32 (high, _mm256_and_si256 (_mm256_srai_epi32 (v, 31), f));
    }

    inline __m256i halve (__m256i x) noexcept
    {
        return _mm256_srai_epi32 (_mm256_add_epi32 (x, _mm256_srli_epi32 (x, 31)), 1);
    }

    inline __m256i toInt16 (__m256i x) noexcept
    {
        return _mm256_srai_epi32 (_mm256_slli_epi32 (x, 16), 16);
    }

    // Samples a, b, c, d around four indices, interleaved as readFour has them in 128 bits.
    inline void gatherFour (const std::int16_t* t, const std::uint32_t* i, __m128i& ab, __m128i& cd) noexcept
    {
        const auto samplesAt = [t] (std::uint32_t index)
        {
            return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (t + index - 1));
        };

        const __m128i ab01cd01 = _mm_unpacklo_epi16 (samplesAt (i[0]), samplesAt (i[1]));
        const __m128i ab23cd23 = _mm_unpacklo_epi16 (samplesAt (i[2]), samplesAt (i[3]));
        ab = _mm_unpacklo_epi32 (ab01cd01, ab23cd23);
        cd = _mm_unpackhi_epi32 (ab01cd01, ab23cd23);
    }

    inline __m256i readEight (const std::int16_t* t, const std::uint32_t* i, __m256i f) noexcept
    {
        __m128i abLow, cdLow, abHigh, cdHigh;
        gatherFour (t, i, abLow, cdLow);
        gatherFour (t, i + 4, abHigh, cdHigh);
        const __m256i ab = _mm256_set_m128i (abHigh, abLow);
        const __m256i cd = _mm256_set_m128i (cdHigh, cdLow);

        const __m256i a = _mm256_srai_epi32 (_mm256_unpacklo_epi16 (ab, ab), 16);
        const __m256i b = _mm256_srai_epi32 (_mm256_unpackhi_epi16 (ab, ab), 16);
        const __m256i c = _mm256_srai_epi32 (_mm256_unpacklo_epi16 (cd, cd), 16);
        const __m256i d = _mm256_srai_epi32 (_mm256_unpackhi_epi16 (cd, cd), 16);

        const __m256i bc = _mm256_sub_epi32 (b, c);
        const __m256i c1 = halve (_mm256_sub_epi32 (c, a));
        const __m256i c3 = _mm256_add_epi32 (_mm256_add_epi32 (halve (_mm256_sub_epi32 (d, b)), c1), _mm256_add_epi32 (bc, bc));
        const __m256i c2 = _mm256_sub_epi32 (_mm256_setzero_si256(), _mm256_add_epi32 (_mm256_add_epi32 (c3, bc), c1));

        const __m256i t1 = mulHigh (c3, f);
        const __m256i t2 = mulHigh (_mm256_add_epi32 (t1, c2), f);
        const __m256i t3 = mulHigh (_mm256_add_epi32 (t2, c1), f);
        return toInt16 (_mm256_add_epi32 (b, t3));
    }

    // The eight 16-bit results of a vector of 32-bit ones, in order.
    inline void storeEight (std::int16_t* out, __m256i x) noexcept
    {
        const __m256i packed = _mm256_permute4x64_epi64 (_mm256_packs_epi32 (x, x), _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm256_castsi256_si128 (packed));
    }
}

int process (const std::int16_t* table, std::uint64_t& phase1, std::uint64_t& phase2, std::uint64_t increment,
             std::uint64_t phaseMask, std::int16_t pulseOffset, std::int16_t* first, std::int16_t* second, int n) noexcept
{
    // The mask keeps a power of two minus one, so the phase k steps on is (phase + k x increment)
    // masked, as the one-step-at-a-time loop gives it.
    const auto step = static_cast<long long> (increment);
    const __m256i steps = _mm256_setr_epi64x (0, step, 2 * step, 3 * step);
    const __m256i fourSteps = _mm256_set1_epi64x (4 * step);
    const __m256i mask = _mm256_set1_epi64x (static_cast<long long> (phaseMask));
    const __m256i lowThenHigh = _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i offset = _mm256_set1_epi32 (pulseOffset);
    std::uint64_t p1 = phase1, p2 = phase2;
    int s = 0;

    // The fractions of eight phases from p in one vector, their table indices into `indices`.
    const auto phasesFrom = [&] (std::uint64_t p, std::uint32_t* indices)
    {
        const __m256i first4 = _mm256_and_si256 (_mm256_add_epi64 (_mm256_set1_epi64x (static_cast<long long> (p)), steps), mask);
        const __m256i next4 = _mm256_and_si256 (_mm256_add_epi64 (first4, fourSteps), mask);
        const __m256i a = _mm256_permutevar8x32_epi32 (first4, lowThenHigh);   // f0..f3 | i0..i3
        const __m256i b = _mm256_permutevar8x32_epi32 (next4, lowThenHigh);    // f4..f7 | i4..i7
        _mm256_store_si256 (reinterpret_cast<__m256i*> (indices), _mm256_permute2x128_si256 (a, b, 0x31));
        return _mm256_permute2x128_si256 (a, b, 0x20);
    };

    for (; s + 8 <= n; s += 8)
    {
        alignas (32) std::uint32_t i1[8], i2[8];
        const __m256i f1 = phasesFrom (p1, i1);
        const __m256i f2 = phasesFrom (p2, i2);
        p1 = (p1 + 8 * increment) & phaseMask;
        p2 = (p2 + 8 * increment) & phaseMask;

        const __m256i y = readEight (table, i1, f1);
        const __m256i y2 = readEight (table, i2, f2);
        const __m256i pulse = toInt16 (_mm256_add_epi32 (_mm256_sub_epi32 (y, y2), offset));

        // The saw's values fit 16 bits (they come from toInt16), so the saturating pack is exact.
        storeEight (first + s, y);
        storeEight (second + s, pulse);
    }

    phase1 = p1;
    phase2 = p2;
    _mm256_zeroupper();
    return s;
}

} // namespace korvane::ohm::dsp::OscWavetableSubWide

#endif

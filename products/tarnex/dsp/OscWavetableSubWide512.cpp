// Compiled with AVX-512 (the foundation and the byte and word instructions); like the AVX2
// loop's file (OscWavetableSubWide.cpp), it holds plain code and intrinsics only.
#include "tarnex/dsp/OscWavetableSubWide.h"

#include "tarnex/dsp/SawTables.h"

#if defined (KV_OSC_WAVETABLE_AVX512)

#include <immintrin.h>

namespace korvane::ohm::dsp::OscWavetableSubWide
{

namespace
{
    // Lane by lane OscWavetableSub.cpp's mulHigh, halve and toInt16, as in the AVX2 loop.
    inline __m512i mulHigh (__m512i v, __m512i f) noexcept
    {
        const __m512i even = _mm512_srli_epi64 (_mm512_mul_epu32 (v, f), 32);
        const __m512i odd = _mm512_mul_epu32 (_mm512_srli_epi64 (v, 32), _mm512_srli_epi64 (f, 32));
        const __m512i high = _mm512_or_si512 (even, _mm512_and_si512 (odd, _mm512_set1_epi64 (static_cast<long long> (0xffffffff00000000ull))));
        return _mm512_sub_epi32 (high, _mm512_and_si512 (_mm512_srai_epi32 (v, 31), f));
    }

    inline __m512i halve (__m512i x) noexcept
    {
        return _mm512_srai_epi32 (_mm512_add_epi32 (x, _mm512_srli_epi32 (x, 31)), 1);
    }

    inline __m512i toInt16 (__m512i x) noexcept
    {
        return _mm512_srai_epi32 (_mm512_slli_epi32 (x, 16), 16);
    }

    // Two vectors of eight 64-bit lanes as one of sixteen 32-bit lanes, their low halves.
    inline __m512i lowHalves (__m512i first8, __m512i next8) noexcept
    {
        return _mm512_inserti64x4 (_mm512_castsi256_si512 (_mm512_cvtepi64_epi32 (first8)), _mm512_cvtepi64_epi32 (next8), 1);
    }

    // The samples a, b, c, d around sixteen phases' indices, then the cubic interpolation at
    // their fractions. Where the reads lie within 64 samples from the first one's a, or those
    // of each half within 64 from its first one's (the phase steps up to about four or eight
    // samples and does not wrap), loads of those windows and word permutes fetch them;
    // elsewhere a 64-bit gather per lane does.
    inline __m512i readSixteen (const std::int16_t* t, __m512i first8, __m512i next8) noexcept
    {
        constexpr int windowSize = 64;
        constexpr int lastWindowStart = WavetableData::tableSize + 2 - windowSize;   // ends on the last guard
        constexpr __mmask16 upperHalf = 0xff00;

        const __m512i indices = lowHalves (_mm512_srli_epi64 (first8, 32), _mm512_srli_epi64 (next8, 32));
        const int i0 = _mm_cvtsi128_si32 (_mm512_castsi512_si128 (indices));
        const int i8 = _mm_cvtsi128_si32 (_mm512_extracti32x4_epi32 (indices, 2));

        const auto fitsWindows = [] (__m512i offsets) noexcept
        {
            return _mm512_cmple_epu32_mask (offsets, _mm512_set1_epi32 (windowSize - 4)) == 0xffff;
        };

        // Word k of the window from `first` is t[first - 1 + k]: a lane's a at its offset, and
        // b, c, d after it, pairwise in each 32-bit lane as a (b << 16) and c (d << 16).
        const auto fromWindow = [t] (int first, __m512i offsets, __m512i& ab, __m512i& cd) noexcept
        {
            const __m512i low = _mm512_loadu_si512 (t + first - 1);
            const __m512i high = _mm512_loadu_si512 (t + first - 1 + windowSize / 2);
            const __m512i abWords = _mm512_or_si512 (offsets, _mm512_slli_epi32 (_mm512_add_epi32 (offsets, _mm512_set1_epi32 (1)), 16));
            ab = _mm512_permutex2var_epi16 (low, abWords, high);
            cd = _mm512_permutex2var_epi16 (low, _mm512_add_epi32 (abWords, _mm512_set1_epi32 (0x00020002)), high);
        };

        const __m512i offsets = _mm512_sub_epi32 (indices, _mm512_set1_epi32 (i0));
        const __m512i halfOffsets = _mm512_sub_epi32 (indices, _mm512_mask_blend_epi32 (upperHalf, _mm512_set1_epi32 (i0), _mm512_set1_epi32 (i8)));
        const bool windowsInTable = i0 - 1 <= lastWindowStart && i8 - 1 <= lastWindowStart;
        __m512i ab, cd;

        if (windowsInTable && fitsWindows (offsets))
        {
            fromWindow (i0, offsets, ab, cd);
        }
        else if (windowsInTable && fitsWindows (halfOffsets))
        {
            __m512i abUpper, cdUpper;
            fromWindow (i0, halfOffsets, ab, cd);
            fromWindow (i8, halfOffsets, abUpper, cdUpper);
            ab = _mm512_mask_blend_epi32 (upperHalf, ab, abUpper);
            cd = _mm512_mask_blend_epi32 (upperHalf, cd, cdUpper);
        }
        else
        {
            const auto around = [t] (__m512i phases)
            {
                const __m256i at = _mm512_cvtepi64_epi32 (_mm512_srli_epi64 (phases, 32));

                // Unoptimised builds make the intrinsic a macro whose mask converts with a warning.
               #pragma GCC diagnostic push
               #pragma GCC diagnostic ignored "-Wsign-conversion"
                return _mm512_i32gather_epi64 (at, static_cast<const void*> (t - 1), 2);
               #pragma GCC diagnostic pop
            };

            const __m512i g0 = around (first8), g1 = around (next8);
            ab = lowHalves (g0, g1);
            cd = lowHalves (_mm512_srli_epi64 (g0, 32), _mm512_srli_epi64 (g1, 32));
        }

        const __m512i a = toInt16 (ab);
        const __m512i b = _mm512_srai_epi32 (ab, 16);
        const __m512i c = toInt16 (cd);
        const __m512i d = _mm512_srai_epi32 (cd, 16);

        const __m512i bc = _mm512_sub_epi32 (b, c);
        const __m512i c1 = halve (_mm512_sub_epi32 (c, a));
        const __m512i c3 = _mm512_add_epi32 (_mm512_add_epi32 (halve (_mm512_sub_epi32 (d, b)), c1), _mm512_add_epi32 (bc, bc));
        const __m512i c2 = _mm512_sub_epi32 (_mm512_setzero_si512(), _mm512_add_epi32 (_mm512_add_epi32 (c3, bc), c1));

        const __m512i f = lowHalves (first8, next8);
        const __m512i t1 = mulHigh (c3, f);
        const __m512i t2 = mulHigh (_mm512_add_epi32 (t1, c2), f);
        const __m512i t3 = mulHigh (_mm512_add_epi32 (t2, c1), f);
        return toInt16 (_mm512_add_epi32 (b, t3));
    }
}

int processSixteen (const std::int16_t* table, std::uint64_t& phase1, std::uint64_t& phase2, std::uint64_t increment,
                    std::uint64_t phaseMask, std::int16_t pulseOffset, std::int16_t* first, std::int16_t* second, int n) noexcept
{
    // As in the eight-lane loop: the mask keeps a power of two minus one, so the phase k steps
    // on is (phase + k x increment) masked.
    const auto step = static_cast<long long> (increment);
    const __m512i steps = _mm512_setr_epi64 (0, step, 2 * step, 3 * step, 4 * step, 5 * step, 6 * step, 7 * step);
    const __m512i eightSteps = _mm512_set1_epi64 (8 * step);
    const __m512i mask = _mm512_set1_epi64 (static_cast<long long> (phaseMask));
    const __m512i offset = _mm512_set1_epi32 (pulseOffset);
    std::uint64_t p1 = phase1, p2 = phase2;
    int s = 0;

    for (; s + 16 <= n; s += 16)
    {
        const __m512i first1 = _mm512_and_si512 (_mm512_add_epi64 (_mm512_set1_epi64 (static_cast<long long> (p1)), steps), mask);
        const __m512i next1 = _mm512_and_si512 (_mm512_add_epi64 (first1, eightSteps), mask);
        const __m512i first2 = _mm512_and_si512 (_mm512_add_epi64 (_mm512_set1_epi64 (static_cast<long long> (p2)), steps), mask);
        const __m512i next2 = _mm512_and_si512 (_mm512_add_epi64 (first2, eightSteps), mask);
        p1 = (p1 + 16 * increment) & phaseMask;
        p2 = (p2 + 16 * increment) & phaseMask;

        const __m512i y = readSixteen (table, first1, next1);
        const __m512i y2 = readSixteen (table, first2, next2);
        const __m512i pulse = toInt16 (_mm512_add_epi32 (_mm512_sub_epi32 (y, y2), offset));

        // Both fit 16 bits (they come from toInt16), so the truncating narrowing is exact.
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (first + s), _mm512_cvtepi32_epi16 (y));
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (second + s), _mm512_cvtepi32_epi16 (pulse));
    }

    phase1 = p1;
    phase2 = p2;
    _mm256_zeroupper();
    return s;
}

} // namespace korvane::ohm::dsp::OscWavetableSubWide

#endif

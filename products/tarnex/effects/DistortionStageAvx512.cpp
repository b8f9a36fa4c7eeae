// Compiled with AVX-512 (F and DQ) and without contraction into fused multiply-adds, so every
// lane rounds as the baseline loop does. Only plain data and intrinsics here, as in
// ArctanPairAvx512.cpp.
#include "tarnex/effects/DistortionStageAvx512.h"

#if defined (KV_DISTORTION_AVX512)

#include "tarnex/effects/ArctanLanesAvx512.h"

#include <type_traits>

namespace Tarnex
{

namespace
{

/** Lanes 0-7 of a zmm register hold the four shelf sections of both channels, lanes 2-3 of
    another the tone low-pass, and one register the sections of all four up- and down-sampling
    chains as wavefronts (skewed one sample per section): up-sampling left in lanes 0-3, right
    in 4-7, down-sampling left in 8-11, right in 12-15. The down-sampling half runs `delay`
    steps behind, the shaped samples passing through a ring of interleaved pairs. At the block's
    edges the steps are masked, so that a lane whose sample lies outside the block keeps its
    state; between them every lane is active and the steps run unmasked. */
constexpr int delay = 12;        // steps: the shaper's group and its work, then the shaped samples
constexpr int ringLength = 32;   // samples: more than the delay's span, a multiple of four
constexpr int toneLag = 3;       // the down-sampling sections' first sample behind the shelves'
constexpr int upLag = 4;         // samples from the up-sampling chains' input to the shelves' output
constexpr int downLag = toneLag + 3;
constexpr int outsideBlock = -(1 << 30);

/** `value` in the lanes set in `active`, `keep`'s elsewhere; masked at a block's edges only,
    where some lane's sample lies outside the block. */
template <bool edge>
inline __m512 keepOutside (__m512 keep, __mmask16 active, __m512 value) noexcept
{
    if constexpr (edge)
        return _mm512_mask_mov_ps (keep, active, value);
    else
        return value;
}

struct Lanes
{
    explicit Lanes (const KV_DistortionLanes& s) noexcept
    {
        const __m512 up = _mm512_loadu_ps (&s.sections[0][0]);
        const __m512 down = _mm512_loadu_ps (&s.sections[2][0]);
        const __m512i evens = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        low = _mm512_permutex2var_ps (up, evens, down);
        band = _mm512_permutex2var_ps (up, _mm512_add_epi32 (evens, _mm512_set1_epi32 (1)), down);
        k = _mm512_set1_ps (s.coefficient);

        const auto row = [] (const float (&v)[8]) { return _mm512_insertf32x8 (_mm512_setzero_ps(), _mm256_loadu_ps (v), 0); };
        b0 = row (s.shelves[0]), b1 = row (s.shelves[1]), b2 = row (s.shelves[2]);
        a1 = row (s.shelves[3]), a2 = row (s.shelves[4]);
        s1 = row (s.shelves[5]), s2 = row (s.shelves[6]);

        const auto toneRow = [] (const float (&v)[2])
        { return _mm512_setr_ps (0, 0, v[0], v[1], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); };
        toneB0 = toneRow (s.tone[0]), toneB1 = toneRow (s.tone[1]), toneA1 = toneRow (s.tone[2]);
        toneS1 = toneRow (s.tone[3]);
    }

    void store (KV_DistortionLanes& s) const noexcept
    {
        const __m512i upPairs = _mm512_setr_epi32 (0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const __m512i downPairs = _mm512_add_epi32 (upPairs, _mm512_set1_epi32 (8));
        _mm512_storeu_ps (&s.sections[0][0], _mm512_permutex2var_ps (low, upPairs, band));
        _mm512_storeu_ps (&s.sections[2][0], _mm512_permutex2var_ps (low, downPairs, band));
        _mm256_storeu_ps (s.shelves[5], _mm512_extractf32x8_ps (s1, 0));
        _mm256_storeu_ps (s.shelves[6], _mm512_extractf32x8_ps (s2, 0));
        alignas (64) float tone[16];
        _mm512_store_ps (tone, toneS1);
        s.tone[3][0] = tone[2], s.tone[3][1] = tone[3];
    }

    __m512 low, band, k;
    __m512 b0, b1, b2, a1, a2, s1, s2, out = _mm512_setzero_ps(), outBefore = _mm512_setzero_ps();
    __m512 toneB0, toneB1, toneA1, toneS1;
};

} // namespace

void processDistortionLanesAvx512 (KV_DistortionLanes& state, float* const* channels, int n, int factor, float g0,
                                   float g1, float step, int offset) noexcept
{
    const int m = n * factor;
    const int steps = (m + downLag + delay + 3) & ~3;
    const auto gain = static_cast<float> (factor);
    const int factorBits = factor == 16 ? 4 : (factor == 8 ? 3 : 2);   // 4, 8 or 16
    Lanes l (state);

    alignas (64) float ring[2 * ringLength] {};

    // The sample each lane works on at step 0 (a wavefront section s is s samples behind its
    // chain's input), one more every step; at the edges a lane is active while its sample lies
    // in the block.
    const __m512i chainSample = _mm512_setr_epi32 (0, -1, -2, -3, 0, -1, -2, -3, -delay - toneLag, -delay - toneLag - 1,
                                                   -delay - toneLag - 2, -delay - toneLag - 3, -delay - toneLag,
                                                   -delay - toneLag - 1, -delay - toneLag - 2, -delay - toneLag - 3);
    // Shelves: pre first and second (up-sampling shelves' samples), post first and second; then
    // the tone low-pass in lanes 10-11.
    const __m512i filterSample = _mm512_setr_epi32 (1 - upLag, 1 - upLag, -upLag, -upLag, -delay, -delay, -delay - 1,
                                                    -delay - 1, outsideBlock, outsideBlock, -delay - toneLag,
                                                    -delay - toneLag, outsideBlock, outsideBlock, outsideBlock, outsideBlock);
    const __m512i length = _mm512_set1_epi32 (m);
    const __m512 zero = _mm512_setzero_ps();
    // Section s's input: section s - 1's low from the step before; section 0's from `in`.
    const __m512i chainInput = _mm512_setr_epi32 (16, 0, 1, 2, 17, 4, 5, 6, 18, 8, 9, 10, 19, 12, 13, 14);
    // The shelves' inputs: the up-sampling chains' outputs, the pre shelves' first outputs, (the
    // shaped samples), the post shelves' first outputs.
    const __m512i shelfInput = _mm512_setr_epi32 (3, 7, 16, 17, 0, 0, 20, 21, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i downOutputs = _mm512_setr_epi32 (11, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    __m512d previousX = _mm512_insertf64x2 (_mm512_setzero_pd(), _mm_loadu_pd (state.shaperX1), 3);
    __m512d previousF = _mm512_insertf64x2 (_mm512_setzero_pd(), _mm_loadu_pd (state.shaperF1), 3);

    // The pre shelves' outputs of the last four steps, interleaved, for the shaper.
    __m512 group = zero;
    const __m512i secondShelf = _mm512_setr_epi32 (2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3);

    const auto stepAt = [&] (int t, auto atEdge)
    {
        constexpr bool edge = decltype (atEdge)::value;
        __mmask16 chainActive = 0xffff, shelfActive = 0xffff, toneActive = 0xffff;

        if constexpr (edge)
        {
            const __m512i now = _mm512_set1_epi32 (t);
            chainActive = _mm512_cmplt_epu32_mask (_mm512_add_epi32 (chainSample, now), length);
            const __mmask16 filterActive = _mm512_cmplt_epu32_mask (_mm512_add_epi32 (filterSample, now), length);
            shelfActive = filterActive & 0xff;
            toneActive = static_cast<__mmask16> (filterActive >> 8);
        }

        // The tone low-pass on the post shelves' second outputs (lanes 6-7 into 2-3) of two steps
        // before: those of the last step depend, through the shelves' shared register, on the
        // up-sampling chains' last step, which would put the tone into the chains' recursion.
        const __m512 toneIn = _mm512_castsi512_ps (
            _mm512_alignr_epi32 (_mm512_setzero_si512(), _mm512_castps_si512 (l.outBefore), 4));
        const __m512 toned = _mm512_add_ps (_mm512_mul_ps (toneIn, l.toneB0), l.toneS1);
        l.toneS1 = keepOutside<edge> (l.toneS1, toneActive,
                                      _mm512_sub_ps (_mm512_mul_ps (toneIn, l.toneB1), _mm512_mul_ps (toned, l.toneA1)));

        // factor x input at every factor-th sample, zeros between, into the up-sampling chains.
        __m512 in = zero;

        if ((! edge || t < m) && (t & (factor - 1)) == 0)
        {
            const int k = t >> factorBits;
            const __m128 pair = _mm_unpacklo_ps (_mm_load_ss (channels[0] + k), _mm_load_ss (channels[1] + k));
            in = _mm512_mul_ps (_mm512_insertf32x4 (zero, pair, 0), _mm512_set1_ps (gain));
        }

        const __m512 x = _mm512_permutex2var_ps (l.low, chainInput, _mm512_mask_mov_ps (toned, 0x3, in));

        for (int half = 0; half < 2; ++half)
        {
            l.low = keepOutside<edge> (l.low, chainActive, _mm512_add_ps (l.low, _mm512_mul_ps (l.k, l.band)));
            l.band = keepOutside<edge> (l.band, chainActive,
                                        _mm512_add_ps (l.band, _mm512_mul_ps (l.k, _mm512_sub_ps (_mm512_sub_ps (x, l.low), l.band))));
        }

        // Both shelf cascades; the shaped sample comes from the ring.
        const int u = t - delay;
        const float* const shapedPair = ring + 2 * (u & (ringLength - 1));
        const __m512 shaped = _mm512_castpd_ps (_mm512_broadcastsd_pd (_mm_load_sd (reinterpret_cast<const double*> (shapedPair))));
        const __m512 shelfIn = _mm512_mask_mov_ps (_mm512_permutex2var_ps (l.low, shelfInput, l.out), 0x30, shaped);
        const __m512 y = _mm512_add_ps (_mm512_mul_ps (shelfIn, l.b0), l.s1);
        l.s1 = keepOutside<edge> (l.s1, shelfActive,
                                  _mm512_add_ps (_mm512_sub_ps (_mm512_mul_ps (shelfIn, l.b1), _mm512_mul_ps (y, l.a1)), l.s2));
        l.s2 = keepOutside<edge> (l.s2, shelfActive, _mm512_sub_ps (_mm512_mul_ps (shelfIn, l.b2), _mm512_mul_ps (y, l.a2)));
        l.outBefore = l.out;
        l.out = y;

        // The pre shelves' output (sample t - upLag) into its pair of the shaper's group.
        group = _mm512_mask_permutexvar_ps (group, static_cast<__mmask16> (0x3 << (2 * (t & 3))), secondShelf, y);

        // Every factor-th sample is kept.
        if (const int sample = u - downLag; (! edge || (sample >= 0 && sample < m)) && (sample & (factor - 1)) == 0)
        {
            const __m128 kept = _mm512_castps512_ps128 (_mm512_permutexvar_ps (downOutputs, l.low));
            _mm_store_ss (channels[0] + (sample >> factorBits), kept);
            _mm_store_ss (channels[1] + (sample >> factorBits), _mm_movehdup_ps (kept));
        }
    };

    // The shaper runs on the group of four the pre shelves gave in the four steps before, its
    // work spread over the steps so that it overlaps the chains' recursions.
    __m512 latest = zero;

    // Every lane is active from the down-sampling half's first full step to the end of the
    // block's input.
    const int steadyFrom = delay + downLag;

    const auto fourSteps = [&] (int t, auto atEdge)
    {
        const int first = t - upLag - 4;
        const bool shaping = first >= 0 && first < m;
        __m512d x = _mm512_setzero_pd(), a = x, lg = x;

        stepAt (t, atEdge);

        if (shaping)
        {
            const __m256 pairs = _mm512_extractf32x8_ps (latest, 0);
            x = _mm512_cvtps_pd (ArctanLanesAvx512::driveFour (pairs, g0, g1, step, offset + first));
            a = ArctanLanesAvx512::atanPart (x);
        }

        stepAt (t + 1, atEdge);

        if (shaping)
            lg = ArctanLanesAvx512::log1pPart (x);

        stepAt (t + 2, atEdge);

        if (shaping)
            _mm256_store_ps (ring + 2 * (first & (ringLength - 1)),
                             ArctanLanesAvx512::finishFour (x, a, lg, previousX, previousF));

        stepAt (t + 3, atEdge);
        latest = group;
    };

    for (int t = 0; t < steps; t += 4)
    {
        if (t >= steadyFrom && t + 4 <= m)
            fourSteps (t, std::false_type {});
        else
            fourSteps (t, std::true_type {});
    }

    l.store (state);
    _mm_storeu_pd (state.shaperX1, _mm512_extractf64x2_pd (previousX, 3));
    _mm_storeu_pd (state.shaperF1, _mm512_extractf64x2_pd (previousF, 3));
    _mm256_zeroupper();
}

} // namespace Tarnex

#endif

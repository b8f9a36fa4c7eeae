// Compiled with AVX-512 (F and DQ) and without contraction into fused multiply-adds, so every
// lane rounds as the baseline path does. Only plain data and intrinsics here, as in
// ArctanPairAvx.cpp: an inline function instantiated in this file could be picked by the linker
// for a caller built for the baseline.
#include "tarnex/effects/ArctanPair.h"

#if defined (KV_ARCTAN_PAIR_AVX512)

#include "tarnex/effects/ArctanLanesAvx512.h"

namespace Tarnex
{

int KV_ArctanPair::processAvx512 (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    // Only the last pair of lanes is read as the predecessor.
    __m512d previousX = _mm512_insertf64x2 (_mm512_setzero_pd(), x1, 3);
    __m512d previousF = _mm512_insertf64x2 (_mm512_setzero_pd(), f1, 3);
    // Left and right of the four samples in their lanes, after interleaving.
    const __m256i leftThenRight = _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7);
    int j = 0;

    // Lanes: left and right of sample j, of j + 1, of j + 2 and of j + 3.
    for (; j + 3 < m; j += 4)
    {
        const __m128 l = _mm_loadu_ps (left + j), r = _mm_loadu_ps (right + j);
        const __m256 in = _mm256_set_m128 (_mm_unpackhi_ps (l, r), _mm_unpacklo_ps (l, r));
        const __m256 driven = ArctanLanesAvx512::driveFour (in, g0, g1, step, offset + j);
        const __m256 out = _mm256_permutevar8x32_ps (ArctanLanesAvx512::shapeFour (driven, previousX, previousF), leftThenRight);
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

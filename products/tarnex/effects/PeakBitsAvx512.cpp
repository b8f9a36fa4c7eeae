// Compiled with AVX-512 (F); only plain data and intrinsics here.
#include "tarnex/effects/PeakBitsAvx512.h"

#if defined (KV_PEAK_BITS_AVX512)

#include <immintrin.h>

namespace Tarnex
{

// Floats without their sign order as their bits do, so an integer compare is enough: -1.0f becomes
// 0x3f800000, which reaches the 0x3f000000 of 0.5f.
bool reachesBitsAvx512 (const float* x, int n, std::int32_t limitBits) noexcept
{
    const __m512i magnitude = _mm512_set1_epi32 (0x7fffffff);
    const __m512i limit = _mm512_set1_epi32 (limitBits);
    __mmask16 reached = 0;
    int i = 0;

    for (; i + 16 <= n; i += 16)
        reached |= _mm512_cmpge_epi32_mask (_mm512_and_si512 (_mm512_loadu_si512 (x + i), magnitude), limit);

    if (i < n)
    {
        // With 3 samples left the mask is (1 << 3) - 1 = 7, so nothing past x[n - 1] is read.
        const auto tail = static_cast<__mmask16> ((1u << (n - i)) - 1u);
        reached |= _mm512_mask_cmpge_epi32_mask (tail, _mm512_and_si512 (_mm512_maskz_loadu_epi32 (tail, x + i), magnitude),
                                                 limit);
    }

    return reached != 0;
}

} // namespace Tarnex

#endif

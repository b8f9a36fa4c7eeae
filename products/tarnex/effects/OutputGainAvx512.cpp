// Compiled with AVX-512 (F); only plain data and intrinsics here.
#include "tarnex/effects/OutputGainAvx512.h"

#if defined (KV_OUTPUT_GAIN_AVX512)

#include <immintrin.h>

namespace Tarnex
{

void multiplyByGainAvx512 (float* x, float gain, int n) noexcept
{
    const __m512 g = _mm512_set1_ps (gain);
    int i = 0;

    for (; i + 16 <= n; i += 16)
        _mm512_storeu_ps (x + i, _mm512_mul_ps (_mm512_loadu_ps (x + i), g));

    if (i < n)
    {
        const auto tail = static_cast<__mmask16> ((1u << (n - i)) - 1u);
        _mm512_mask_storeu_ps (x + i, tail, _mm512_mul_ps (_mm512_maskz_loadu_ps (tail, x + i), g));
    }
}

} // namespace Tarnex

#endif

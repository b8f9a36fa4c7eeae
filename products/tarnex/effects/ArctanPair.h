#pragma once

#include "tarnex/effects/Arctan.h"

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace Tarnex
{

/** Two channels of KV_Arctan in one pass of double-precision vector arithmetic: the left
    channel in one lane, the right in the other. The arctangent and the logarithm are this
    file's own (range reduction and a rational or series approximation, within a few units in
    the last place of a double), which keeps the difference quotient accurate far beyond a
    float's resolution while costing a fraction of two library calls per sample.

    Holds the two shapers' states; audio thread, nothing allocates. */
class KV_ArctanPair final
{
public:
    /** Takes the scalar shapers' states (so either can hand over to the other). */
    void load (const KV_Arctan& left, const KV_Arctan& right) noexcept;
    void store (KV_Arctan& left, KV_Arctan& right) const noexcept;

    /** Drives and shapes m samples of each channel in place: sample j is first multiplied by
        (59 g + 1) x 0.4 with g = g0 + (offset + j) x step, or g1 when step is 0 (as floats),
        and comes out as 1.8 times the shaped value. */
    void process (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept;

    /** process on the baseline instruction set, whatever the processor offers. */
    void processBaseline (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept;

    /** True when process runs two samples of both channels at a time (AVX, where the
        processor has it), or four (AVX-512); the results are the baseline's bit for bit. */
    static bool hasWidePath() noexcept;

#if defined (__SSE2__)
    /** Lane by lane: atan (u) and log1p (v) for v >= 0. */
    static __m128d atan (__m128d u) noexcept;
    static __m128d log1p (__m128d v) noexcept;

private:
    // Built with AVX in its own file; processes an even number of samples, returns how many.
    int processAvx (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept;
    // Built with AVX-512 in its own file; processes a multiple of four samples, returns how many.
    int processAvx512 (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept;

    __m128d x1 = _mm_setzero_pd();
    __m128d f1 = _mm_setzero_pd();
#else
private:
    KV_Arctan a, b;
#endif
};

} // namespace Tarnex

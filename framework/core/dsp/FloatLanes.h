#pragma once

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KORVANE_FLOAT_LANES_SSE2 1
#else
 #define KORVANE_FLOAT_LANES_SSE2 0
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvane::dsp
{

/** Four floats worked on side by side: SSE2 on x86-64 (the baseline, no run-time dispatch
    needed), plain arrays elsewhere.

    It is meant for running several voices' copies of one per-sample chain together: each
    lane does the very float operations the scalar code does, in the same order, so the result
    is bit for bit the scalar one as long as nothing contracts a multiply and an add (the
    baseline build has no FMA, and none is used here).

    How an engine batches its voices with it (Dunmoor's LFOs, oscillators and filters do
    this: the Lanes classes in dunmoor/dsp for the stages, dunmoor/engine/VoiceBatchRenderer.h
    for the voice loop; Tarnex's voices can follow the same pattern):
    - Split the voice's render at the stage to batch: everything before it runs per voice as
      before; so does everything after it. Signals a later part reads from memory the voices
      share must be kept per voice in between.
    - Lay the batched signal out sample-major, one lane per voice (sample i of lane l at
      [i * numLanes + l]), so that each step is an aligned load and store.
    - Load each voice's coefficients and states into its lane before the run and store them
      back after, so the voice objects stay as the scalar path would leave them.
    - Unused lanes get harmless values (zeros) and are never written back.
    A latency-bound chain gains most when several registers run interleaved: four registers
    cover sixteen voices in about the time one voice took.

    Header only; allocation-free, for any thread.
*/
struct FloatLanes
{
    static constexpr int size = 4;

   #if KORVANE_FLOAT_LANES_SSE2
    __m128 v;

    static FloatLanes load (const float* aligned) noexcept      { return { _mm_load_ps (aligned) }; }
    static FloatLanes broadcast (float x) noexcept              { return { _mm_set1_ps (x) }; }
    void store (float* aligned) const noexcept                  { _mm_store_ps (aligned, v); }

    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend FloatLanes operator/ (FloatLanes a, FloatLanes b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

    /** |x|, as std::abs (clears the sign bit, NaN stays NaN). */
    static FloatLanes abs (FloatLanes a) noexcept
    {
        return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) };
    }

    /** Lane-wise comparison results, as C++ gives them (false wherever a NaN takes part). */
    struct Mask
    {
        __m128 m;

        bool any() const noexcept                         { return _mm_movemask_ps (m) != 0; }
        friend Mask operator| (Mask a, Mask b) noexcept   { return { _mm_or_ps (a.m, b.m) }; }
    };

    static Mask lessThan (FloatLanes a, FloatLanes b) noexcept    { return { _mm_cmplt_ps (a.v, b.v) }; }
    static Mask greaterOrEqual (FloatLanes a, FloatLanes b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
    /** a != b; true where a NaN takes part, as in C++. */
    static Mask notEqual (FloatLanes a, FloatLanes b) noexcept    { return { _mm_cmpneq_ps (a.v, b.v) }; }

    /** static_cast<int> of each lane (truncation), into four aligned ints. */
    void storeTruncated (std::int32_t* aligned) const noexcept
    {
        _mm_store_si128 (reinterpret_cast<__m128i*> (aligned), _mm_cvttps_epi32 (v));
    }
    static Mask greaterThan (FloatLanes a, FloatLanes b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }

    /** Lane-wise `mask ? a : b`. */
    static FloatLanes select (Mask mask, FloatLanes a, FloatLanes b) noexcept
    {
        return { _mm_or_ps (_mm_and_ps (mask.m, a.v), _mm_andnot_ps (mask.m, b.v)) };
    }

    /** -x (flips the sign bit, as unary minus does). */
    friend FloatLanes operator- (FloatLanes a) noexcept { return { _mm_xor_ps (a.v, _mm_set1_ps (-0.0f)) }; }

    /** std::floor, lane by lane (SSE2 has no rounding instruction): truncation corrected for
        negative values; zeros, NaN, infinities and values from 2^23 on (all integers) pass. */
    static FloatLanes floor (FloatLanes a) noexcept
    {
        const auto truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v));
        const auto corrected = _mm_sub_ps (truncated, _mm_and_ps (_mm_cmpgt_ps (truncated, a.v), _mm_set1_ps (1.0f)));
        const auto inRange = _mm_and_ps (_mm_cmplt_ps (abs (a).v, _mm_set1_ps (8388608.0f)),
                                         _mm_cmpneq_ps (a.v, _mm_setzero_ps()));
        return { _mm_or_ps (_mm_and_ps (inRange, corrected), _mm_andnot_ps (inRange, a.v)) };
    }

    /** Lane-wise: a where a != 0 (NaN counts as not zero, as in C++), otherwise b. */
    static FloatLanes selectIfNonZero (FloatLanes test, FloatLanes a, FloatLanes b) noexcept
    {
        const auto mask = _mm_cmpneq_ps (test.v, _mm_setzero_ps());
        return { _mm_or_ps (_mm_and_ps (mask, a.v), _mm_andnot_ps (mask, b.v)) };
    }

    /** Lane-wise: 0 where x < limit, otherwise x (false for NaN, as in C++). */
    static FloatLanes zeroIfBelow (FloatLanes x, FloatLanes test, FloatLanes limit) noexcept
    {
        return { _mm_andnot_ps (_mm_cmplt_ps (test.v, limit.v), x.v) };
    }
   #else
    float v[size];

    static FloatLanes load (const float* p) noexcept { FloatLanes r; std::memcpy (r.v, p, sizeof (r.v)); return r; }
    static FloatLanes broadcast (float x) noexcept   { return { { x, x, x, x } }; }
    void store (float* p) const noexcept             { std::memcpy (p, v, sizeof (v)); }

    template <typename Op>
    static FloatLanes each (FloatLanes a, FloatLanes b, Op op) noexcept
    {
        FloatLanes r;
        for (int i = 0; i < size; ++i)
            r.v[i] = op (a.v[i], b.v[i]);
        return r;
    }

    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend FloatLanes operator/ (FloatLanes a, FloatLanes b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }

    static FloatLanes abs (FloatLanes a) noexcept { return each (a, a, [] (float x, float) { return std::abs (x); }); }
    static FloatLanes floor (FloatLanes a) noexcept { return each (a, a, [] (float x, float) { return std::floor (x); }); }
    friend FloatLanes operator- (FloatLanes a) noexcept { return each (a, a, [] (float x, float) { return -x; }); }

    struct Mask
    {
        bool m[size];

        bool any() const noexcept { return m[0] || m[1] || m[2] || m[3]; }

        friend Mask operator| (Mask a, Mask b) noexcept
        {
            return { { a.m[0] || b.m[0], a.m[1] || b.m[1], a.m[2] || b.m[2], a.m[3] || b.m[3] } };
        }
    };

    static Mask lessThan (FloatLanes a, FloatLanes b) noexcept
    {
        return { { a.v[0] < b.v[0], a.v[1] < b.v[1], a.v[2] < b.v[2], a.v[3] < b.v[3] } };
    }

    static Mask greaterThan (FloatLanes a, FloatLanes b) noexcept { return lessThan (b, a); }

    static Mask greaterOrEqual (FloatLanes a, FloatLanes b) noexcept
    {
        return { { a.v[0] >= b.v[0], a.v[1] >= b.v[1], a.v[2] >= b.v[2], a.v[3] >= b.v[3] } };
    }

    static Mask notEqual (FloatLanes a, FloatLanes b) noexcept
    {
        return { { a.v[0] != b.v[0], a.v[1] != b.v[1], a.v[2] != b.v[2], a.v[3] != b.v[3] } };
    }

    void storeTruncated (std::int32_t* out) const noexcept
    {
        for (int i = 0; i < size; ++i)
            out[i] = static_cast<std::int32_t> (v[i]);
    }

    static FloatLanes select (Mask mask, FloatLanes a, FloatLanes b) noexcept
    {
        FloatLanes r;
        for (int i = 0; i < size; ++i)
            r.v[i] = mask.m[i] ? a.v[i] : b.v[i];
        return r;
    }

    static FloatLanes selectIfNonZero (FloatLanes test, FloatLanes a, FloatLanes b) noexcept
    {
        FloatLanes r;
        for (int i = 0; i < size; ++i)
            r.v[i] = test.v[i] != 0.0f ? a.v[i] : b.v[i];
        return r;
    }

    static FloatLanes zeroIfBelow (FloatLanes x, FloatLanes test, FloatLanes limit) noexcept
    {
        FloatLanes r;
        for (int i = 0; i < size; ++i)
            r.v[i] = test.v[i] < limit.v[i] ? 0.0f : x.v[i];
        return r;
    }
   #endif
};

/** Copies numSamples floats, four at a time (no alignment needed): for the short blocks of a
    sub-block, where a library call costs more than the copy itself. */
inline void copySamples (float* to, const float* from, int numSamples) noexcept
{
   #if KORVANE_FLOAT_LANES_SSE2
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (to + i, _mm_loadu_ps (from + i));

    // At most three left; written out so that no loop turns into a library call.
    switch (numSamples - i)
    {
        case 3:  to[i + 2] = from[i + 2]; [[fallthrough]];
        case 2:  to[i + 1] = from[i + 1]; [[fallthrough]];
        case 1:  to[i] = from[i]; break;
        default: break;
    }
   #else
    if (numSamples > 0)
        std::memcpy (to, from, sizeof (float) * static_cast<size_t> (numSamples));
   #endif
}

#if KORVANE_FLOAT_LANES_SSE2
/** Four rows of four floats (inStride apart) written as four columns (outStride apart). */
inline void transpose4x4 (const float* in, int inStride, float* out, int outStride) noexcept
{
    auto r0 = _mm_load_ps (in);
    auto r1 = _mm_load_ps (in + inStride);
    auto r2 = _mm_load_ps (in + 2 * inStride);
    auto r3 = _mm_load_ps (in + 3 * inStride);
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    _mm_store_ps (out, r0);
    _mm_store_ps (out + outStride, r1);
    _mm_store_ps (out + 2 * outStride, r2);
    _mm_store_ps (out + 3 * outStride, r3);
}
#endif

/** Moves a block between the lanes' sample-major layout (sample i of lane l at
    interleaved[i * interleavedStride + l]) and one row per lane (planar[l * planarStride + i]),
    four lanes by four samples at a time. numLanes and both strides are multiples of 4 and
    both pointers 16-byte aligned; any numSamples. Copies only, so bits are kept. */
inline void lanesToRows (const float* interleaved, int interleavedStride, float* planar, int planarStride,
                         int numLanes, int numSamples) noexcept
{
    int i = 0;

   #if KORVANE_FLOAT_LANES_SSE2
    for (; i + 4 <= numSamples; i += 4)
        for (int l = 0; l < numLanes; l += 4)
            transpose4x4 (interleaved + i * interleavedStride + l, interleavedStride, planar + l * planarStride + i,
                          planarStride);
   #endif

    for (; i < numSamples; ++i)
        for (int l = 0; l < numLanes; ++l)
            planar[l * planarStride + i] = interleaved[i * interleavedStride + l];
}

/** The reverse of lanesToRows(), with the same conditions. */
inline void rowsToLanes (const float* planar, int planarStride, float* interleaved, int interleavedStride,
                         int numLanes, int numSamples) noexcept
{
    int i = 0;

   #if KORVANE_FLOAT_LANES_SSE2
    for (; i + 4 <= numSamples; i += 4)
        for (int l = 0; l < numLanes; l += 4)
            transpose4x4 (planar + l * planarStride + i, planarStride, interleaved + i * interleavedStride + l,
                          interleavedStride);
   #endif

    for (; i < numSamples; ++i)
        for (int l = 0; l < numLanes; ++l)
            interleaved[i * interleavedStride + l] = planar[l * planarStride + i];
}

} // namespace korvane::dsp

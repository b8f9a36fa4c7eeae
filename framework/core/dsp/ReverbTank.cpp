#include "core/dsp/ReverbTank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace korvane::dsp
{

namespace
{
    constexpr float twoPi = 6.283185307179586f;
    constexpr float baseSeconds[ReverbTank::numLines] = { 0.007f, 0.011f, 0.013f, 0.017f,
                                                          0.019f, 0.023f, 0.029f, 0.031f };

    // In place: x becomes H x with H[k][j] = (-1)^popcount(k & j).
    inline void hadamard8 (std::array<float, ReverbTank::numLines>& x) noexcept
    {
        // Spans 1, 2 and 4 build the full matrix in three rounds. It is not normalised: it
        // multiplies the energy by 8, so the loop decays only while the gain stays below 1 / sqrt
        // (8), about 0.354.
        for (size_t span = 1; span < ReverbTank::numLines; span *= 2)
            for (size_t i = 0; i < ReverbTank::numLines; i += 2 * span)
                for (size_t j = i; j < i + span; ++j)
                {
                    const float a = x[j];
                    const float b = x[j + span];
                    x[j] = a + b;
                    x[j + span] = a - b;
                }
    }
}

void ReverbTank::setSampleRate (float sampleRate)
{
    for (auto& line : lines)
        line.setSampleRate (sampleRate);

    lowPassRadiansPerHz = twoPi / sampleRate;
    highPassRadiansPerHz = twoPi / sampleRate;

    // The coefficients belong to the old rate: force their recomputation.
    lowPassCutoff = -1.0f;
    highPassCutoff = -1.0f;

    const float lineSeconds = static_cast<float> (lines[0].getMaximumDelay()) / sampleRate;
    // With one-second lines this is min (1, 3.2) = 1, and the longest base length of 31 ms can
    // grow tenfold to 0.31 s. Shorter lines reduce how far size can stretch the lengths.
    sizeScale = std::min (1.0f, lineSeconds * 0.1f / 0.031f);

    // Comes after the lines are sized, because reset takes the silent run from their new capacity.
    reset();
}

void ReverbTank::reset() noexcept
{
    for (auto& line : lines)
        line.reset();

    feedbackTaps.fill (0.0f);
    lowPassState = 0.0f;
    highPassState = 0.0f;
    // The rings were just filled with +0, so the run starts at its full length and the tank counts
    // as silent at once.
    silentRun = lines[0].capacity;
}

namespace
{
    bool isPositiveZero (float x) noexcept
    {
        // The bits are compared because x == 0.0f would also accept -0.
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits == 0;
    }
}

bool ReverbTank::isSilent() const noexcept
{
    // A run as long as the ring means each slot has been overwritten with +0. The filter states
    // and taps are checked as well, since they can still feed sound into empty lines.
    return silentRun >= lines[0].capacity && isPositiveZero (highPassState) && isPositiveZero (lowPassState)
           && std::all_of (feedbackTaps.begin(), feedbackTaps.end(), isPositiveZero);
}

void ReverbTank::skipSilence (int numSamples) noexcept
{
    const int capacity = lines[0].capacity;

    if (capacity == 0)
        return;

    // Summed in 64 bits so that a large count cannot overflow. One index serves the eight lines,
    // which move in step.
    const int writeIndex = static_cast<int> ((static_cast<long long> (lines[0].writeIndex) + numSamples) % capacity);

    for (auto& line : lines)
        line.writeIndex = writeIndex;
}

void ReverbTank::updateCoefficients (float damping) noexcept
{
    const float d = std::clamp (damping, -1.0f, 1.0f);
    const float highPart = std::max (0.0f, d);
    const float lowPart = std::min (1.0f, d + 1.0f);
    const float highHz = 20.0f + 1980.0f * highPart * highPart;
    const float lowHz = 20.0f + 19980.0f * lowPart * lowPart;

    // The exponential is taken only when the cutoff moves. Cutoffs are at least 20 Hz, so the -1
    // left by setSampleRate always forces it.
    if (highHz != highPassCutoff)
    {
        highPassCutoff = highHz;
        highPassCoefficient = 1.0f - std::exp (-highHz * highPassRadiansPerHz);
    }

    if (lowHz != lowPassCutoff)
    {
        lowPassCutoff = lowHz;
        lowPassCoefficient = 1.0f - std::exp (-lowHz * lowPassRadiansPerHz);
    }
}

#if defined (__SSE2__)

namespace
{
    // The sign matrix's butterflies of span 1 and 2 inside one register of four lines.
    inline __m128 butterfliesOfSpan1 (__m128 t) noexcept
    {
        // Lanes (a, b, c, d) become (a + b, a - b, c + d, c - d).
        const __m128 even = _mm_shuffle_ps (t, t, _MM_SHUFFLE (2, 0, 2, 0));
        const __m128 odd = _mm_shuffle_ps (t, t, _MM_SHUFFLE (3, 1, 3, 1));
        return _mm_unpacklo_ps (_mm_add_ps (even, odd), _mm_sub_ps (even, odd));
    }

    inline __m128 butterfliesOfSpan2 (__m128 t) noexcept
    {
        // Lanes (a, b, c, d) become (a + c, b + d, a - c, b - d).
        const __m128 low = _mm_movelh_ps (t, t);
        const __m128 high = _mm_movehl_ps (t, t);
        return _mm_movelh_ps (_mm_add_ps (low, high), _mm_sub_ps (low, high));
    }

    constexpr int prefetchInterval = 8;   // samples; a cache line holds sixteen

    inline __m128i wrapped (__m128i index, __m128i capacity) noexcept
    {
        // Subtracts the capacity in the lanes that have reached it. A single subtraction is enough
        // only for indices below twice the capacity.
        return _mm_sub_epi32 (index, _mm_andnot_si128 (_mm_cmplt_epi32 (index, capacity), capacity));
    }
}

/** A block's loop state, held in locals. The eight lines share their capacity and write
    position, so their ticks run four to a register with each line's arithmetic unchanged. */
struct ReverbTank::Pass
{
    __m128 lengths[2];   // seconds before the swing, lines 0-3 and 4-7
    __m128 taps[2];
    __m128 writtenBits;  // every value written, or-ed together
    std::array<float*, numLines> rings;
    int capacity, writeIndex;
    float sampleRate, maxDelaySamples;
    float highPass, lowPass, highCoefficient, lowCoefficient, offset;
};

ReverbTank::Pass ReverbTank::begin (float size, float damping, float offset) noexcept
{
    // Must run before the coefficients are copied into the pass below.
    updateCoefficients (damping);

    // Size 0..1 stretches the lengths by 1 to 10 at full scale: size 0.5 gives 5.5, so the 7 ms
    // line becomes 38.5 ms.
    const float s = 1.0f + 9.0f * size * sizeScale;
    alignas (16) std::array<float, numLines> lengths;

    for (size_t k = 0; k < numLines; ++k)
        lengths[k] = baseSeconds[k] * s;

    Pass pass;
    pass.lengths[0] = _mm_load_ps (lengths.data());
    pass.lengths[1] = _mm_load_ps (lengths.data() + 4);
    pass.taps[0] = _mm_loadu_ps (feedbackTaps.data());
    pass.taps[1] = _mm_loadu_ps (feedbackTaps.data() + 4);
    pass.writtenBits = _mm_setzero_ps();

    for (size_t k = 0; k < numLines; ++k)
        pass.rings[k] = lines[k].ring.data();

    pass.capacity = lines[0].capacity;
    pass.writeIndex = lines[0].writeIndex;
    pass.sampleRate = lines[0].sampleRate;
    pass.maxDelaySamples = lines[0].maxDelaySamples;
    pass.highPass = highPassState;
    pass.lowPass = lowPassState;
    pass.highCoefficient = highPassCoefficient;
    pass.lowCoefficient = lowPassCoefficient;
    pass.offset = offset;
    return pass;
}

inline float ReverbTank::step (Pass& pass, float x, float gain, float mod) noexcept
{
    // An offset of -0.5 ms with a modulation of 2 ms gives a swing of 1.5 ms: even lines get that
    // much longer and odd ones that much shorter.
    const float swing = pass.offset + mod;   // + on even lines, - on odd ones
    const __m128 swings = _mm_setr_ps (swing, -swing, swing, -swing);

    // Spans 1 and 2 are done inside each register; the sum and difference of a and b below are
    // span 4, which completes the matrix.
    const __m128 a = butterfliesOfSpan2 (butterfliesOfSpan1 (pass.taps[0]));
    const __m128 b = butterfliesOfSpan2 (butterfliesOfSpan1 (pass.taps[1]));
    const __m128 g = _mm_set1_ps (gain), input = _mm_set1_ps (x);
    const __m128 written0 = _mm_add_ps (_mm_mul_ps (_mm_add_ps (a, b), g), input);
    const __m128 written1 = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (a, b), g), input);
    // A single set bit, even the sign of a -0, marks the block as not silent.
    pass.writtenBits = _mm_or_ps (pass.writtenBits, _mm_or_ps (written0, written1));
    alignas (16) float written[numLines];
    _mm_store_ps (written, written0);
    _mm_store_ps (written + 4, written1);

    const int w = pass.writeIndex;

    for (size_t k = 0; k < numLines; ++k)
        pass.rings[k][w] = written[k];

    // Has to precede the reads below: a read that starts in the last slot takes its other three
    // samples from these copies.
    if (w < ReverbLine::guardLength)
        for (size_t k = 0; k < numLines; ++k)
            pass.rings[k][pass.capacity + w] = written[k];

    const __m128 zero = _mm_setzero_ps();
    const __m128 rate = _mm_set1_ps (pass.sampleRate);
    const __m128 longest = _mm_set1_ps (pass.maxDelaySamples);
    const __m128 capacityF = _mm_set1_ps (static_cast<float> (pass.capacity));
    const __m128 writeF = _mm_set1_ps (static_cast<float> (w));
    const __m128i capacity = _mm_set1_epi32 (pass.capacity);
    const __m128i one = _mm_set1_epi32 (1);
    const int writeAhead = w + ReverbLine::prefetchDistance < pass.capacity
                               ? w + ReverbLine::prefetchDistance
                               : w + ReverbLine::prefetchDistance - pass.capacity;
    __m128 out[2];

    for (int h = 0; h < 2; ++h)
    {
        __m128 d = _mm_mul_ps (_mm_add_ps (pass.lengths[h], swings), rate);
        // With d as the first operand, the maximum turns a NaN length into 0, so the index stays
        // inside the ring.
        d = _mm_min_ps (_mm_max_ps (d, zero), longest);

        __m128 e = _mm_sub_ps (writeF, d);
        // A read point before the start wraps to the end. With w = 10, d = 100.25 and capacity
        // 44102, e is 44011.75, so k is 44011 and f is 0.75, counted towards the newer sample.
        e = _mm_add_ps (e, _mm_and_ps (_mm_cmplt_ps (e, zero), capacityF));

        __m128i k = _mm_cvttps_epi32 (e);
        const __m128 f = _mm_sub_ps (e, _mm_cvtepi32_ps (k));
        // A tiny negative e can round up to exactly the capacity when wrapped, and that index must
        // become 0.
        k = wrapped (k, capacity);

        // The four samples around the read point start at k - 1 and lie side by side (the
        // ring's guard repeats its start); loaded per line, then transposed to per tap.
        alignas (16) int first[4];
        // For k = 0 the sample before it is in the last slot, capacity - 1, and the guard supplies
        // the next three.
        _mm_store_si128 (reinterpret_cast<__m128i*> (first),
                         _mm_add_epi32 (_mm_sub_epi32 (k, one),
                                        _mm_and_si128 (_mm_cmpeq_epi32 (k, _mm_setzero_si128()), capacity)));

        float* const* r = pass.rings.data() + 4 * h;

        // The heads move about one sample a step: every eighth step reaches each cache line.
        if ((w & (prefetchInterval - 1)) == 0)
        {
            alignas (16) int ahead[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (ahead),
                             wrapped (_mm_add_epi32 (k, _mm_set1_epi32 (ReverbLine::prefetchDistance)), capacity));

            for (int j = 0; j < 4; ++j)
            {
                __builtin_prefetch (r[j] + ahead[j]);
                __builtin_prefetch (r[j] + writeAhead, 1);
            }
        }

        __m128 y0 = _mm_loadu_ps (r[0] + first[0]);
        __m128 y1 = _mm_loadu_ps (r[1] + first[1]);
        __m128 y2 = _mm_loadu_ps (r[2] + first[2]);
        __m128 y3 = _mm_loadu_ps (r[3] + first[3]);
        // Before this each register holds four neighbouring samples of one line; afterwards y0
        // holds the oldest sample of four lines, y1 the next, and so on.
        _MM_TRANSPOSE4_PS (y0, y1, y2, y3);

        // Catmull-Rom coefficients for the curve between y1 and y2: f = 0 gives y1, and f = 1
        // would give y2.
        const __m128 half = _mm_set1_ps (0.5f);
        const __m128 c1 = _mm_mul_ps (half, _mm_sub_ps (y2, y0));
        const __m128 c2 = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (y0, _mm_mul_ps (_mm_set1_ps (2.5f), y1)),
                                                  _mm_mul_ps (_mm_set1_ps (2.0f), y2)),
                                      _mm_mul_ps (half, y3));
        const __m128 c3 = _mm_add_ps (_mm_mul_ps (half, _mm_sub_ps (y3, y0)),
                                      _mm_mul_ps (_mm_set1_ps (1.5f), _mm_sub_ps (y1, y2)));
        out[h] = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (c3, f), c2), f), c1), f), y1);
    }

    pass.writeIndex = w + 1 < pass.capacity ? w + 1 : 0;

    float y = _mm_cvtss_f32 (out[0]);
    // The state follows the slow part of the tap, and subtracting it leaves the high-pass. The
    // low-pass then runs on that result.
    pass.highPass += (y - pass.highPass) * pass.highCoefficient;
    y -= pass.highPass;
    pass.lowPass += (y - pass.lowPass) * pass.lowCoefficient;
    y = pass.lowPass;

    pass.taps[0] = _mm_move_ss (out[0], _mm_set_ss (y));
    pass.taps[1] = out[1];
    return 0.35f * y;
}

void ReverbTank::end (const Pass& pass, int numSamples) noexcept
{
    // The mask is 0xffff only when the four lanes are zero in every bit.
    const bool wroteOnlyZeros = _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_castps_si128 (pass.writtenBits),
                                                                   _mm_setzero_si128())) == 0xffff;
    // One nonzero write restarts the count, and a whole ring of +0 must follow before the tank is
    // silent again.
    silentRun = wroteOnlyZeros ? std::min (silentRun + numSamples, lines[0].capacity) : 0;
    _mm_storeu_ps (feedbackTaps.data(), pass.taps[0]);
    _mm_storeu_ps (feedbackTaps.data() + 4, pass.taps[1]);
    highPassState = pass.highPass;
    lowPassState = pass.lowPass;

    // The steps moved only the pass's index, so the lines take it over here for the next begin or
    // skipSilence.
    for (auto& line : lines)
        line.writeIndex = pass.writeIndex;
}

#else

/** A block's loop state, held in locals: taps kept in the tank's arrays were written one
    line at a time and read back whole every sample, a store-forwarding stall per sample. */
struct ReverbTank::Pass
{
    std::array<float, numLines> lengths;   // seconds, before the swing
    std::array<float, numLines> taps;
    std::uint32_t writtenBits;             // every value written, or-ed together
    float highPass, lowPass, highCoefficient, lowCoefficient, offset;
};

ReverbTank::Pass ReverbTank::begin (float size, float damping, float offset) noexcept
{
    updateCoefficients (damping);

    const float s = 1.0f + 9.0f * size * sizeScale;
    Pass pass {};

    for (size_t k = 0; k < numLines; ++k)
        pass.lengths[k] = baseSeconds[k] * s;

    pass.taps = feedbackTaps;
    pass.writtenBits = 0;
    pass.highPass = highPassState;
    pass.lowPass = lowPassState;
    pass.highCoefficient = highPassCoefficient;
    pass.lowCoefficient = lowPassCoefficient;
    pass.offset = offset;
    return pass;
}

inline float ReverbTank::step (Pass& pass, float x, float gain, float mod) noexcept
{
    const float swing = pass.offset + mod;   // + on even lines, - on odd ones

    // A copy, because the matrix works in place.
    auto in = pass.taps;
    hadamard8 (in);
    std::array<float, numLines> out;

    for (size_t k = 0; k < numLines; ++k)
    {
        const float written = in[k] * gain + x;
        std::uint32_t bits;
        std::memcpy (&bits, &written, sizeof bits);
        pass.writtenBits |= bits;
        // tick writes, reads and moves the line's own write index on, so end has no index to
        // store.
        out[k] = lines[k].tick (written, pass.lengths[k] + ((k & 1) == 0 ? swing : -swing));
    }

    float y = out[0];
    pass.highPass += (y - pass.highPass) * pass.highCoefficient;
    y -= pass.highPass;
    pass.lowPass += (y - pass.lowPass) * pass.lowCoefficient;
    y = pass.lowPass;

    // The filtered value goes in after the whole array is copied, or the copy would overwrite it
    // with the raw tap.
    pass.taps = out;
    pass.taps[0] = y;
    return 0.35f * y;
}

void ReverbTank::end (const Pass& pass, int numSamples) noexcept
{
    silentRun = pass.writtenBits == 0 ? std::min (silentRun + numSamples, lines[0].capacity) : 0;
    feedbackTaps = pass.taps;
    highPassState = pass.highPass;
    lowPassState = pass.lowPass;
}

#endif

void ReverbTank::process (float* inOut, float size, const float* gain, const float* mod,
                          float damping, float offset, int numSamples) noexcept
{
    // From here until end, the current filter states and taps live in the pass; the members still
    // hold those from before the block.
    auto pass = begin (size, damping, offset);

    for (int i = 0; i < numSamples; ++i)
        inOut[i] = step (pass, inOut[i], gain[i], mod[i]);

    end (pass, numSamples);
}

// The two tanks must be different objects, as each end stores its own pass. They share no state,
// so stepping them alternately gives what two separate runs would, with one gain and one
// modulation value per sample for both.
void ReverbTank::process (ReverbTank& left, ReverbTank& right, float* inOutLeft, float* inOutRight, float size,
                          const float* gain, const float* mod, float damping, float offsetLeft, float offsetRight,
                          int numSamples) noexcept
{
    auto passLeft = left.begin (size, damping, offsetLeft);
    auto passRight = right.begin (size, damping, offsetRight);

    for (int i = 0; i < numSamples; ++i)
    {
        inOutLeft[i] = left.step (passLeft, inOutLeft[i], gain[i], mod[i]);
        inOutRight[i] = right.step (passRight, inOutRight[i], gain[i], mod[i]);
    }

    left.end (passLeft, numSamples);
    right.end (passRight, numSamples);
}

} // namespace korvane::dsp

/*
 * Runs audio at a multiple of its rate and back, with four cascaded low-pass sections in each
 * direction. Going up, input samples are scaled, spaced apart by zeros and filtered; going down,
 * the signal is filtered first and then thinned out. The sections' states carry over from block to
 * block, and setFactor must come before the first block, since a zero coefficient passes nothing.
 * Pairs of channels run as a wavefront in SSE2 registers or as one interleaved scalar loop. Both
 * forms keep their states in the same section arrays between calls, so paired and single calls can
 * follow one another.
 */
#include "tarnex/effects/SvfOversampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined (__SSE2__)
 #include "tarnex/effects/SvfWavefront.h"
 #define KV_SVF_WAVEFRONT 1
#else
 #define KV_SVF_WAVEFRONT 0
#endif

namespace Tarnex
{

namespace
{
constexpr double pi = 3.14159265358979323846;
}

void KV_SvfOversampler::setFactor (int newFactor, double sampleRate) noexcept
{
    factor = newFactor;
    // Two updates per sample: the section is designed for twice the oversampled rate.
    const auto a = static_cast<float> (2.0 * std::sin (cutoffHz * pi / (2.0 * factor * sampleRate)));
    // At factor 4 and 48 kHz this is 2 sin (17500 pi / 384000), about 0.285. The states are not
    // scaled to it, so a change in mid-signal goes on from the old ones.
    up.a = a;
    down.a = a;
}

void KV_SvfOversampler::reset() noexcept
{
    // Clears the memories but keeps factor and coefficient, so the chains can run on without
    // another setFactor.
    up.sections.fill ({});
    down.sections.fill ({});
}

inline float KV_SvfOversampler::Chain::tick (float x) noexcept
{
    // Each section's low output is the next one's input within the same sample. The order inside
    // matters, as band uses the low just updated: with a = 0.5, x = 1 and zero states, low goes 0,
    // 0.25 and band 0.5, 0.625, so the section passes on 0.25.
    for (auto& s : sections)
    {
        s.low += a * s.band;
        s.band += a * (x - s.low - s.band);
        s.low += a * s.band;
        s.band += a * (x - s.low - s.band);
        x = s.low;
    }

    return x;
}

void KV_SvfOversampler::Chain::process (float* data, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = tick (data[i]);
}

void KV_SvfOversampler::Chain::process (Chain& chainA, Chain& chainB, float* dataA, float* dataB,
                                        int numSamples) noexcept
{
    // Two independent recursions in one loop run side by side in the processor.
    for (int i = 0; i < numSamples; ++i)
    {
        dataA[i] = chainA.tick (dataA[i]);
        dataB[i] = chainB.tick (dataB[i]);
    }
}

namespace
{

void spread (const float* input, float* out, int n, int factor) noexcept
{
    std::fill (out, out + n * factor, 0.0f);
    // One sample in factor is non-zero, which divides the low-frequency level by factor; this gain
    // restores it.
    const auto gain = static_cast<float> (factor);

    for (int k = 0; k < n; ++k)
        out[k * factor] = gain * input[k];
}

void keepEvery (const float* data, float* output, int n, int factor) noexcept
{
    // At factor 4 this takes samples 0, 4, 8 and so on. The read index is never behind the write
    // index, so output may be the same buffer as data.
    for (int k = 0; k < n; ++k)
        output[k] = data[k * factor];
}

} // namespace

#if KV_SVF_WAVEFRONT

namespace
{

using Wavefront = KV_SvfWavefront;
constexpr int skew = Wavefront::skew;

/** The sections that hold a sample of 0..m-1 at step t. */
__m128 activeAt (int t, int m) noexcept { return Wavefront::activeAt (t, m); }

/** Runs two chains over m samples: input(t) gives the samples, emit(t, a, b) takes the
    outputs for sample t. */
template <typename Input, typename Emit>
void runWavefronts (float* sectionsA, float* sectionsB, float coefficient, int m, Input&& input, Emit&& emit) noexcept
{
    auto a = Wavefront::load (sectionsA);
    auto b = Wavefront::load (sectionsB);
    const __m128 k = _mm_set1_ps (coefficient);
    // For m below 3 the steady loop is empty and the masked loops do all the work.
    const int steady = std::max (skew, m);
    int t = 0;

    // Lead-in: section s has no sample before step s, so the mask keeps its state. Past the end of
    // a very short block the input is zero and section 0 is masked too.
    for (; t < std::min (skew, m + skew); ++t)
    {
        const __m128 active = activeAt (t, m);
        const auto in = t < m ? input (t) : std::pair<float, float> {};
        a.stepMasked (k, in.first, active);
        b.stepMasked (k, in.second, active);
    }

    // All four sections hold samples here, so no mask is needed. With m = 8 this covers steps 3 to
    // 7 and emits samples 0 to 4; the tail emits 5 to 7.
    for (; t < steady; ++t)
    {
        const auto in = input (t);
        a.step (k, in.first);
        b.step (k, in.second);
        emit (t - skew, a.output(), b.output());
    }

    // Three more steps push the last samples through the later sections, while the mask stops
    // those that have finished. Afterwards all states stand at the block's end, as the scalar loop
    // leaves them.
    for (; t < m + skew; ++t)
    {
        const __m128 active = activeAt (t, m);
        a.stepMasked (k, 0.0f, active);
        b.stepMasked (k, 0.0f, active);

        if (t >= skew)
            emit (t - skew, a.output(), b.output());
    }

    a.store (sectionsA);
    b.store (sectionsB);
}

} // namespace

void KV_SvfOversampler::upsample (KV_SvfOversampler& a, KV_SvfOversampler& b, const float* const* input,
                                  float* const* out, int n) noexcept
{
    // The zeros between the input samples are never written: the chain's input is made here.
    const int factor = a.factor;
    // The mask stands in for a remainder, which needs a power of two: at factor 4, t = 8 gives 0
    // and reads input 2. Factor and coefficient come from a alone, so b must be set alike.
    const int mask = factor - 1;
    const auto gain = static_cast<float> (factor);
    const float* const inA = input[0];
    const float* const inB = input[1];
    float* const outA = out[0];
    float* const outB = out[1];

    runWavefronts (a.up.state(), b.up.state(), a.up.a, n * factor,
                   [=] (int t) -> std::pair<float, float>
                   {
                       if ((t & mask) != 0)
                           return { 0.0f, 0.0f };

                       return { gain * inA[t / factor], gain * inB[t / factor] };
                   },
                   [=] (int t, float ya, float yb)
                   {
                       outA[t] = ya;
                       outB[t] = yb;
                   });
}

void KV_SvfOversampler::downsample (KV_SvfOversampler& a, KV_SvfOversampler& b, float* const* data,
                                    float* const* output, int n) noexcept
{
    // The data stay unchanged here, whereas the scalar versions filter them in place; callers
    // should not count on their contents afterwards.
    const int factor = a.factor;
    const int mask = factor - 1;
    const float* const inA = data[0];
    const float* const inB = data[1];
    float* const outA = output[0];
    float* const outB = output[1];

    runWavefronts (a.down.state(), b.down.state(), a.down.a, n * factor,
                   [=] (int t) { return std::pair<float, float> { inA[t], inB[t] }; },
                   [=] (int t, float ya, float yb)
                   {
                       // Every step still runs through the filter, as the recursion needs all
                       // samples; only the writing is skipped.
                       if ((t & mask) == 0)
                       {
                           outA[t / factor] = ya;
                           outB[t / factor] = yb;
                       }
                   });
}

#else

void KV_SvfOversampler::upsample (KV_SvfOversampler& a, KV_SvfOversampler& b, const float* const* input,
                                  float* const* out, int n) noexcept
{
    spread (input[0], out[0], n, a.factor);
    spread (input[1], out[1], n, b.factor);
    Chain::process (a.up, b.up, out[0], out[1], n * a.factor);
}

void KV_SvfOversampler::downsample (KV_SvfOversampler& a, KV_SvfOversampler& b, float* const* data,
                                    float* const* output, int n) noexcept
{
    Chain::process (a.down, b.down, data[0], data[1], n * a.factor);
    keepEvery (data[0], output[0], n, a.factor);
    keepEvery (data[1], output[1], n, b.factor);
}

#endif

void KV_SvfOversampler::upsample (const float* input, float* out, int n) noexcept
{
    spread (input, out, n, factor);
    up.process (out, n * factor);
}

void KV_SvfOversampler::downsample (float* data, float* output, int n) noexcept
{
    down.process (data, n * factor);
    keepEvery (data, output, n, factor);
}

} // namespace Tarnex

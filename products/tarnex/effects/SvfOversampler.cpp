#include "tarnex/effects/SvfOversampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined (__SSE2__)
 #include <emmintrin.h>
namespace Tarnex
{

 #define KV_SVF_WAVEFRONT 1
#else
 #define KV_SVF_WAVEFRONT 0
#endif

namespace
{
constexpr double pi = 3.14159265358979323846;
}

void KV_SvfOversampler::setFactor (int newFactor, double sampleRate) noexcept
{
    factor = newFactor;
    // Two updates per sample: the section is designed for twice the oversampled rate.
    const auto a = static_cast<float> (2.0 * std::sin (cutoffHz * pi / (2.0 * factor * sampleRate)));
    up.a = a;
    down.a = a;
}

void KV_SvfOversampler::reset() noexcept
{
    up.sections.fill ({});
    down.sections.fill ({});
}

inline float KV_SvfOversampler::Chain::tick (float x) noexcept
{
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
    const auto gain = static_cast<float> (factor);

    for (int k = 0; k < n; ++k)
        out[k * factor] = gain * input[k];
}

void keepEvery (const float* data, float* output, int n, int factor) noexcept
{
    for (int k = 0; k < n; ++k)
        output[k] = data[k * factor];
}

} // namespace

#if KV_SVF_WAVEFRONT

namespace
{

/** A chain's four sections side by side in one register, skewed by one sample per section:
    at step t section s works on sample t - s, whose input section s - 1 produced at step
    t - 1. Every section does exactly its scalar arithmetic, so the output is the same, but
    the four recursions now run in parallel instead of one after another. */
struct Wavefront
{
    __m128 low, band;

    /** From the sections' (low, band) pairs, in order. */
    static Wavefront load (const float* sections) noexcept
    {
        const __m128 first = _mm_loadu_ps (sections);        // l0 b0 l1 b1
        const __m128 second = _mm_loadu_ps (sections + 4);   // l2 b2 l3 b3
        return { _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)),
                 _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)) };
    }

    void store (float* sections) const noexcept
    {
        _mm_storeu_ps (sections, _mm_unpacklo_ps (low, band));
        _mm_storeu_ps (sections + 4, _mm_unpackhi_ps (low, band));
    }

    /** One step: `in` enters section 0, every section updates twice. */
    void step (__m128 a, float in) noexcept
    {
        const __m128 shifted = _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (low), 4));
        const __m128 x = _mm_move_ss (shifted, _mm_set_ss (in));

        for (int half = 0; half < 2; ++half)
        {
            low = _mm_add_ps (low, _mm_mul_ps (a, band));
            band = _mm_add_ps (band, _mm_mul_ps (a, _mm_sub_ps (_mm_sub_ps (x, low), band)));
        }
    }

    /** A step at the block's edges, where only the sections holding a sample of it move. */
    void stepMasked (__m128 a, float in, __m128 active) noexcept
    {
        const Wavefront before = *this;
        step (a, in);
        low = _mm_or_ps (_mm_and_ps (active, low), _mm_andnot_ps (active, before.low));
        band = _mm_or_ps (_mm_and_ps (active, band), _mm_andnot_ps (active, before.band));
    }

    /** Section 3's output, for sample t - 3. */
    float output() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (low, low, _MM_SHUFFLE (3, 3, 3, 3))); }
};

/** The sections that hold a sample of 0..m-1 at step t. */
__m128 activeAt (int t, int m) noexcept
{
    const __m128i sample = _mm_sub_epi32 (_mm_set1_epi32 (t), _mm_set_epi32 (3, 2, 1, 0));
    const __m128i started = _mm_cmpgt_epi32 (sample, _mm_set1_epi32 (-1));
    const __m128i inside = _mm_cmplt_epi32 (sample, _mm_set1_epi32 (m));
    return _mm_castsi128_ps (_mm_and_si128 (started, inside));
}

constexpr int skew = 3;

/** Runs two chains over m samples: input(t) gives the samples, emit(t, a, b) takes the
    outputs for sample t. */
template <typename Input, typename Emit>
void runWavefronts (float* sectionsA, float* sectionsB, float coefficient, int m, Input&& input, Emit&& emit) noexcept
{
    auto a = Wavefront::load (sectionsA);
    auto b = Wavefront::load (sectionsB);
    const __m128 k = _mm_set1_ps (coefficient);
    const int steady = std::max (skew, m);
    int t = 0;

    for (; t < std::min (skew, m + skew); ++t)
    {
        const __m128 active = activeAt (t, m);
        const auto in = t < m ? input (t) : std::pair<float, float> {};
        a.stepMasked (k, in.first, active);
        b.stepMasked (k, in.second, active);
    }

    for (; t < steady; ++t)
    {
        const auto in = input (t);
        a.step (k, in.first);
        b.step (k, in.second);
        emit (t - skew, a.output(), b.output());
    }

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

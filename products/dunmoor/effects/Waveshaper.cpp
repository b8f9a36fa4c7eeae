#include "dunmoor/effects/Waveshaper.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__)
 #include <emmintrin.h>
 #define DUNMOOR_CASCADE_WAVEFRONT 1
#else
 #define DUNMOOR_CASCADE_WAVEFRONT 0
#endif

namespace Dunmoor::DSP
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double cutoffHz = 17500.0;

#if DUNMOOR_CASCADE_WAVEFRONT

/** A cascade's four stages side by side in one register, skewed by one sample per stage: at
    step t stage s works on sample t - s, whose input stage s - 1 produced at step t - 1.
    Each stage does exactly its scalar arithmetic, so the results are the same bits, but the
    four recursions run in parallel instead of one after another. */
struct Wavefront
{
    __m128 low, high, band;

    template <typename Stages>
    static Wavefront load (const Stages& s) noexcept
    {
        return { _mm_setr_ps (s[0].low, s[1].low, s[2].low, s[3].low),
                 _mm_setr_ps (s[0].high, s[1].high, s[2].high, s[3].high),
                 _mm_setr_ps (s[0].band, s[1].band, s[2].band, s[3].band) };
    }

    template <typename Stages>
    void store (Stages& s) const noexcept
    {
        alignas (16) float l[4], h[4], b[4];
        _mm_store_ps (l, low);
        _mm_store_ps (h, high);
        _mm_store_ps (b, band);

        for (int i = 0; i < 4; ++i)
            s[static_cast<size_t> (i)] = { l[i], h[i], b[i] };
    }

    /** One step: `in` enters stage 0, every stage iterates twice on its input. */
    void step (__m128 f, float in) noexcept
    {
        const __m128 shifted = _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (low), 4));
        const __m128 x = _mm_move_ss (shifted, _mm_set_ss (in));

        for (int iteration = 0; iteration < 2; ++iteration)
        {
            low = _mm_add_ps (low, _mm_mul_ps (f, band));
            high = _mm_sub_ps (_mm_sub_ps (x, low), band);
            band = _mm_add_ps (band, _mm_mul_ps (f, high));
        }
    }

    /** A step at the block's edges, where only the stages holding a sample of it move. */
    void stepMasked (__m128 f, float in, __m128 active) noexcept
    {
        const Wavefront before = *this;
        step (f, in);
        low = select (active, low, before.low);
        high = select (active, high, before.high);
        band = select (active, band, before.band);
    }

    /** Stage 3's output, for sample t - 3. */
    float output() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (low, low, _MM_SHUFFLE (3, 3, 3, 3))); }

    static __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
    {
        return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
    }
};

/** The stages that hold a sample of 0 .. m-1 at step t. */
__m128 activeAt (int t, int m) noexcept
{
    const __m128i sample = _mm_sub_epi32 (_mm_set1_epi32 (t), _mm_set_epi32 (3, 2, 1, 0));
    const __m128i started = _mm_cmpgt_epi32 (sample, _mm_set1_epi32 (-1));
    const __m128i inside = _mm_cmplt_epi32 (sample, _mm_set1_epi32 (m));
    return _mm_castsi128_ps (_mm_and_si128 (started, inside));
}

constexpr int skew = 3;

/** Runs N cascades over m samples each: input (c, t) gives cascade c's sample t, emit (c, t, y)
    takes its output for sample t. Independent cascades in one loop overlap in the processor. */
template <size_t N, typename Cascade, typename Input, typename Emit>
void runWavefronts (const std::array<Cascade*, N>& cascades, int m, Input&& input, Emit&& emit) noexcept
{
    std::array<Wavefront, N> w;
    __m128 f[N];

    for (size_t c = 0; c < N; ++c)
    {
        w[c] = Wavefront::load (cascades[c]->stages);
        f[c] = _mm_set1_ps (cascades[c]->coefficient);
    }

    const int steady = std::max (skew, m);
    int t = 0;

    for (; t < std::min (skew, m + skew); ++t)
    {
        const __m128 active = activeAt (t, m);

        for (size_t c = 0; c < N; ++c)
            w[c].stepMasked (f[c], t < m ? input (c, t) : 0.0f, active);
    }

    for (; t < steady; ++t)
    {
        for (size_t c = 0; c < N; ++c)
        {
            w[c].step (f[c], input (c, t));
            emit (c, t - skew, w[c].output());
        }
    }

    for (; t < m + skew; ++t)
    {
        const __m128 active = activeAt (t, m);

        for (size_t c = 0; c < N; ++c)
        {
            w[c].stepMasked (f[c], 0.0f, active);

            if (t >= skew)
                emit (c, t - skew, w[c].output());
        }
    }

    for (size_t c = 0; c < N; ++c)
        w[c].store (cascades[c]->stages);
}


/** The up-sampling cascades, the curve and the anti-alias cascades of N channels in one loop,
    so that 2N recursions overlap instead of N. The anti-alias cascade runs skew steps behind
    the up-sampling one and takes each shaped sample as it leaves it: the same values in the
    same order as the three passes, so the same bits. Only for curves that make no library
    call (a call would spill every vector register) and one coefficient for all cascades. */
template <Waveshaper::Curve curve, size_t N, typename Cascade, typename Input, typename Emit>
void runFusedWavefronts (const std::array<Cascade*, N>& up, const std::array<Cascade*, N>& down, int m,
                         Input&& input, Emit&& emit) noexcept
{
    std::array<Wavefront, N> u, d;

    for (size_t c = 0; c < N; ++c)
    {
        u[c] = Wavefront::load (up[c]->stages);
        d[c] = Wavefront::load (down[c]->stages);
    }

    const __m128 f = _mm_set1_ps (up[0]->coefficient);

    // Any step with its edge conditions; the steady loop below is the same with all of them met.
    const auto edgeStep = [&] (int g) noexcept
    {
        for (size_t c = 0; c < N; ++c)
        {
            float shaped = 0.0f;

            if (g < m + skew)
            {
                const float in = g < m ? input (c, g) : 0.0f;

                if (g < skew || g >= m)
                    u[c].stepMasked (f, in, activeAt (g, m));
                else
                    u[c].step (f, in);

                if (g >= skew)
                    shaped = Waveshaper::shape (curve, u[c].output());
            }

            if (g >= skew)
            {
                const int t = g - skew;
                const float in = t < m ? shaped : 0.0f;

                if (t < skew || t >= m)
                    d[c].stepMasked (f, in, activeAt (t, m));
                else
                    d[c].step (f, in);

                if (t >= skew)
                    emit (c, t - skew, d[c].output());
            }
        }
    };

    int g = 0;

    for (; g < 2 * skew; ++g)
        edgeStep (g);

    for (; g < m; ++g)
    {
        for (size_t c = 0; c < N; ++c)
        {
            u[c].step (f, input (c, g));
            d[c].step (f, Waveshaper::shape (curve, u[c].output()));
            emit (c, g - 2 * skew, d[c].output());
        }
    }

    for (; g < m + 2 * skew; ++g)
        edgeStep (g);

    for (size_t c = 0; c < N; ++c)
    {
        u[c].store (up[c]->stages);
        d[c].store (down[c]->stages);
    }
}

#endif
} // namespace

void Waveshaper::FilterCascade::setCutoff (double hz, double oversampledRate) noexcept
{
    // Two iterations per sample double the rate the coefficient is designed for.
    const double a = (pi / 2.0) / oversampledRate;
    angle = static_cast<float> (a);
    coefficient = static_cast<float> (2.0 * std::sin (a * hz));
    reset();
}

void Waveshaper::FilterCascade::reset() noexcept
{
    stages.fill ({});
}

void Waveshaper::FilterCascade::process (float* data, int numSamples) noexcept
{
    const float f = coefficient;

    // The stages run as a local copy: the stores into data could alias the members, which
    // would keep all twelve states in memory.
    auto local = stages;

    for (int i = 0; i < numSamples; ++i)
    {
        float x = data[i];

        for (auto& s : local)
        {
            for (int iteration = 0; iteration < 2; ++iteration)
            {
                s.low += f * s.band;
                s.high = x - s.low - s.band;
                s.band += f * s.high;
            }

            x = s.low;
        }

        data[i] = x;
    }

    stages = local;
}

void Waveshaper::prepare (float sampleRate)
{
    factor = std::max (requestedFactor, 2);

    // The cascade is only stable while the coefficient stays small: at host rates below
    // 17.5 kHz the cutoff follows the rate down instead of leaving the stable range.
    const double rate = static_cast<double> (factor) * static_cast<double> (sampleRate);
    const double cutoff = std::min (cutoffHz, static_cast<double> (sampleRate));

    upFilter.setCutoff (cutoff, rate);
    downFilter.setCutoff (cutoff, rate);

    preGainBuffer.assign (static_cast<size_t> (capacity), 0.0f);
    oversampledBuffer.assign (static_cast<size_t> (capacity * requestedFactor), 0.0f);
}

void Waveshaper::reset() noexcept
{
    upFilter.reset();
    downFilter.reset();
}

float Waveshaper::shape (Curve curve, float x) noexcept
{
    switch (curve)
    {
        case Curve::softClip:
        {
            if (x < -1.0f) return -0.666666f;
            if (x > 1.0f)  return 0.666666f;
            const float cube = x * x * x;
            return static_cast<float> (static_cast<double> (x) - 0.333333 * static_cast<double> (cube));
        }

        case Curve::hardClip:
            return std::clamp (x, -1.0f, 1.0f);

        case Curve::exponential:
            return x > 0.0f ? 1.0f - std::exp (-x) : std::exp (x) - 1.0f;

        case Curve::sineFold:
        {
            const float sign = x < 0.0f ? -1.0f : 1.0f;
            const float folded = std::fmod (2.0f * std::abs (x), static_cast<float> (pi));
            return sign * std::sin (folded);
        }
    }

    return x;
}

template <Waveshaper::Curve curve>
void Waveshaper::shapeAll (int numOversampled) noexcept
{
    float* data = oversampledBuffer.data();

    for (int i = 0; i < numOversampled; ++i)
        data[i] = shape (curve, data[i]);
}

void Waveshaper::shapeOversampled (Curve curve, int numOversampled) noexcept
{
    switch (curve)
    {
        case Curve::softClip:    shapeAll<Curve::softClip> (numOversampled); break;
        case Curve::hardClip:    shapeAll<Curve::hardClip> (numOversampled); break;
        case Curve::exponential: shapeAll<Curve::exponential> (numOversampled); break;
        case Curve::sineFold:    shapeAll<Curve::sineFold> (numOversampled); break;
    }
}

void Waveshaper::applyPreGain (const float* input, const float* drive, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        preGainBuffer[static_cast<size_t> (i)] = (drive[i] * 59.0f + 1.0f) * input[i];
}

#if DUNMOOR_CASCADE_WAVEFRONT

template <size_t N>
void Waveshaper::processChannels (const std::array<Waveshaper*, N>& channels, const std::array<Curve, N>& curves,
                                  float* const* output, int n) noexcept
{
    // Every channel has the same factor (checked by the callers), a power of two.
    const int factor = channels[0]->factor;
    const int mask = factor - 1;
    const int numOversampled = n * factor;
    const auto gain = static_cast<float> (factor);

    std::array<FilterCascade*, N> up, down;
    std::array<const float*, N> preGain;
    std::array<float*, N> oversampled;

    for (size_t c = 0; c < N; ++c)
    {
        up[c] = &channels[c]->upFilter;
        down[c] = &channels[c]->downFilter;
        preGain[c] = channels[c]->preGainBuffer.data();
        oversampled[c] = channels[c]->oversampledBuffer.data();
    }

    // The zeros between the input samples are never written: the cascade's input is made here,
    // and only every factor-th output of the anti-alias cascade is kept.
    const auto upInput = [&] (size_t c, int t) { return (t & mask) != 0 ? 0.0f : gain * preGain[c][t / factor]; };
    const auto keep = [&] (size_t c, int t, float y)
    {
        if ((t & mask) == 0)
            output[c][t / factor] = y;
    };

    bool fusable = curves[0] == Curve::softClip || curves[0] == Curve::hardClip;

    for (size_t c = 0; c < N; ++c)
        fusable = fusable && curves[c] == curves[0] && up[c]->coefficient == up[0]->coefficient
                  && down[c]->coefficient == up[0]->coefficient;

    if (fusable)
    {
        if (curves[0] == Curve::softClip)
            runFusedWavefronts<Curve::softClip> (up, down, numOversampled, upInput, keep);
        else
            runFusedWavefronts<Curve::hardClip> (up, down, numOversampled, upInput, keep);

        return;
    }

    runWavefronts (up, numOversampled, upInput, [&] (size_t c, int t, float y) { oversampled[c][t] = y; });

    for (size_t c = 0; c < N; ++c)
        channels[c]->shapeOversampled (curves[c], numOversampled);

    runWavefronts (down, numOversampled, [&] (size_t c, int t) { return oversampled[c][t]; }, keep);
}

#endif

void Waveshaper::processScalar (Curve curve, float* output, int n) noexcept
{
    const int numOversampled = n * factor;
    float* data = oversampledBuffer.data();
    std::fill (data, data + numOversampled, 0.0f);

    const auto gain = static_cast<float> (factor);

    for (int i = 0; i < n; ++i)
        data[i * factor] = gain * preGainBuffer[static_cast<size_t> (i)];

    upFilter.process (data, numOversampled);
    shapeOversampled (curve, numOversampled);
    downFilter.process (data, numOversampled);

    for (int i = 0; i < n; ++i)
        output[i] = data[i * factor];
}

void Waveshaper::process (const float* input, Curve curve, const float* drive, float* output, int n) noexcept
{
    if (! isPrepared() || n <= 0)
        return;

    n = std::min (n, capacity);
    applyPreGain (input, drive, n);

#if DUNMOOR_CASCADE_WAVEFRONT
    processChannels<1> ({ this }, { curve }, &output, n);
#else
    processScalar (curve, output, n);
#endif
}

void Waveshaper::process (Waveshaper& left, Waveshaper& right, const float* const* input, const Curve* curves,
                          const float* const* drive, float* const* output, int n) noexcept
{
    if (! left.isPrepared() || ! right.isPrepared() || n <= 0)
        return;

    if (left.factor != right.factor)
    {
        left.process (input[0], curves[0], drive[0], output[0], n);
        right.process (input[1], curves[1], drive[1], output[1], n);
        return;
    }

    n = std::min (n, capacity);
    left.applyPreGain (input[0], drive[0], n);
    right.applyPreGain (input[1], drive[1], n);

#if DUNMOOR_CASCADE_WAVEFRONT
    processChannels<2> ({ &left, &right }, { curves[0], curves[1] }, output, n);
#else
    left.processScalar (curves[0], output[0], n);
    right.processScalar (curves[1], output[1], n);
#endif
}

} // namespace Dunmoor::DSP

#include "tarnex/effects/DistortionStage.h"

#include "tarnex/effects/ArctanPair.h"
#include "tarnex/parameters/Constants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace Tarnex
{

namespace
{

namespace ID = Tarnex::ParameterIDs;

constexpr int referenceFactor = 4;

bool isValidFactor (int factor) noexcept
{
    return factor == 4 || factor == 8 || factor == 16;
}

/** True when some sample's magnitude bits reach `limitBits`, where magnitudes order as their
    bit patterns do (a not-a-number sorts above infinity). Each sample's compare stands alone,
    so the scan runs at the vector units' throughput, not along a chain of maxima (SSE2 has no
    integer max); the level's double sum would be a chain of dependent additions. */
bool reachesBits (const float* x, int n, std::int32_t limitBits) noexcept
{
    std::int32_t reached = 0;

    for (int i = 0; i < n; ++i)
    {
        std::int32_t bits;
        std::memcpy (&bits, x + i, sizeof bits);
        reached |= -static_cast<std::int32_t> ((bits & 0x7fffffff) >= limitBits);
    }

    return reached != 0;
}

std::int32_t bitsOf (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int n) noexcept
{
    if (buffer.hasBeenCleared())
        return 0.0f;

    const float* x = buffer.getReadPointer (channel, start);
    double sum = 0.0;

    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (x[i]) * static_cast<double> (x[i]);

    return static_cast<float> (std::sqrt (sum / n));
}


#if defined (__SSE2__)

/** Two KV_Biquad sections per channel of a stereo cascade, as a wavefront in one register:
    lanes 0-1 run the first section of both channels on sample t while lanes 2-3 run the
    second on sample t - 1, each lane with KV_Biquad's arithmetic. */
struct BiquadLanes
{
    BiquadLanes (const std::array<KV_Biquad, 2>& first, const std::array<KV_Biquad, 2>& second) noexcept
    {
        const auto lanes = [&] (float KV_Biquad::*v)
        { return _mm_setr_ps (first[0].*v, first[1].*v, second[0].*v, second[1].*v); };

        b0 = lanes (&KV_Biquad::b0), b1 = lanes (&KV_Biquad::b1), b2 = lanes (&KV_Biquad::b2);
        a1 = lanes (&KV_Biquad::a1), a2 = lanes (&KV_Biquad::a2);
        s1 = lanes (&KV_Biquad::s1), s2 = lanes (&KV_Biquad::s2);
    }

    __m128 process (__m128 x) noexcept
    {
        const __m128 y = _mm_add_ps (_mm_mul_ps (x, b0), s1);
        s1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1), _mm_mul_ps (y, a1)), s2);
        s2 = _mm_sub_ps (_mm_mul_ps (x, b2), _mm_mul_ps (y, a2));
        return y;
    }

    void store (std::array<KV_Biquad, 2>& first, std::array<KV_Biquad, 2>& second) const noexcept
    {
        alignas (16) float v1[4], v2[4];
        _mm_store_ps (v1, s1);
        _mm_store_ps (v2, s2);
        KV_Biquad* sections[] = { &first[0], &first[1], &second[0], &second[1] };

        for (size_t k = 0; k < 4; ++k)
            sections[k]->s1 = v1[k], sections[k]->s2 = v2[k];
    }

    __m128 b0, b1, b2, a1, a2, s1, s2;
};

/** KV_OnePole's arithmetic on both channels in lanes 0-1 (lanes 2-3 repeat them). */
struct OnePoleLanes
{
    explicit OnePoleLanes (const std::array<KV_OnePole, 2>& pole) noexcept
    {
        const auto lanes = [&] (float KV_OnePole::*v) { return _mm_setr_ps (pole[0].*v, pole[1].*v, pole[0].*v, pole[1].*v); };
        b0 = lanes (&KV_OnePole::b0), b1 = lanes (&KV_OnePole::b1), a1 = lanes (&KV_OnePole::a1);
        s1 = lanes (&KV_OnePole::s1);
    }

    __m128 process (__m128 x) noexcept
    {
        const __m128 y = _mm_add_ps (_mm_mul_ps (x, b0), s1);
        s1 = _mm_sub_ps (_mm_mul_ps (x, b1), _mm_mul_ps (y, a1));
        return y;
    }

    void store (std::array<KV_OnePole, 2>& pole) const noexcept
    {
        alignas (16) float v[4];
        _mm_store_ps (v, s1);
        pole[0].s1 = v[0], pole[1].s1 = v[1];
    }

    __m128 b0, b1, a1, s1;
};

inline __m128 pairAt (const float* left, const float* right, int t) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left + t), _mm_load_ss (right + t));
}

inline float lane (__m128 v, int k) noexcept
{
    alignas (16) float values[4];
    _mm_store_ps (values, v);
    return values[k];
}

/** first then second over m >= 2 samples of both channels in place. The sections'
    recursions are latency-bound; side by side in one register they cost about one. */
void cascade (std::array<KV_Biquad, 2>& first, std::array<KV_Biquad, 2>& second, float* left, float* right,
              int m) noexcept
{
    const float firstLeft = first[0].process (left[0]), firstRight = first[1].process (right[0]);
    BiquadLanes lanes (first, second);
    __m128 y = _mm_setr_ps (firstLeft, firstRight, 0.0f, 0.0f);

    for (int t = 1; t < m; ++t)
    {
        y = lanes.process (_mm_movelh_ps (pairAt (left, right, t), y));
        _mm_store_ss (left + t - 1, _mm_movehl_ps (y, y));
        _mm_store_ss (right + t - 1, _mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
    }

    lanes.store (first, second);
    left[m - 1] = second[0].process (lane (y, 0));
    right[m - 1] = second[1].process (lane (y, 1));
}

/** As cascade, then third on sample t - 2 in a second register; m >= 3. */
void cascade (std::array<KV_Biquad, 2>& first, std::array<KV_Biquad, 2>& second, std::array<KV_OnePole, 2>& third,
              float* left, float* right, int m) noexcept
{
    const float firstLeft0 = first[0].process (left[0]), firstRight0 = first[1].process (right[0]);
    const float firstLeft1 = first[0].process (left[1]), firstRight1 = first[1].process (right[1]);
    const float secondLeft0 = second[0].process (firstLeft0), secondRight0 = second[1].process (firstRight0);
    BiquadLanes lanes (first, second);
    OnePoleLanes last (third);
    __m128 y = _mm_setr_ps (firstLeft1, firstRight1, secondLeft0, secondRight0);

    for (int t = 2; t < m; ++t)
    {
        const __m128 z = last.process (_mm_movehl_ps (y, y));
        y = lanes.process (_mm_movelh_ps (pairAt (left, right, t), y));
        _mm_store_ss (left + t - 2, z);
        _mm_store_ss (right + t - 2, _mm_shuffle_ps (z, z, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    lanes.store (first, second);
    last.store (third);
    left[m - 2] = third[0].process (lane (y, 2));
    right[m - 2] = third[1].process (lane (y, 3));
    left[m - 1] = third[0].process (second[0].process (lane (y, 0)));
    right[m - 1] = third[1].process (second[1].process (lane (y, 1)));
}

#endif

} // namespace

KV_DistortionStage::KV_DistortionStage (juce::AudioProcessorValueTreeState& state, float rate,
                                        korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      gain (&unit, 1, 1, korvane::additiveModulation),
      tone (&unit, 1, 1, korvane::additiveModulation)
{
    for (auto& channel : oversampled)
        channel.assign (static_cast<size_t> (oversampledCapacity), 0.0f);

    toneCoefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f);

    gainSlew.slewTime = static_cast<float> (gainSlewSeconds);

    prepareToPlay (rate);

    initialiseParameter (distState, {}, ID::DistState);
    initialiseXModParameter (tone, [this] (float v) { setTone (v); }, ID::DistortionTone);
    initialiseXModParameter (gain, [this] (float v) { gainSlew.setTarget (0.2 * v); }, ID::DistGain);
}

KV_DistortionStage::~KV_DistortionStage() = default;

double KV_DistortionStage::designRate() const noexcept
{
    return static_cast<double> (sampleRate) * getOversamplingFactor() / referenceFactor;
}

void KV_DistortionStage::prepareToPlay (double newSampleRate)
{
    setSampleRate (static_cast<float> (newSampleRate));

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        oversampler[ch].setFactor (requestedFactor.load(), newSampleRate);
        oversampler[ch].reset();
        shaper[ch] = {};
        toneFilter[ch].reset();
        std::fill (oversampled[ch].begin(), oversampled[ch].end(), 0.0f);
    }

    gainSlew.setSampleRate (static_cast<float> (newSampleRate));

    emphasis[0].setPre (6.0f, 100.0f);
    emphasis[0].setPost (7.5f, 300.0f);

    for (auto& band : emphasis)
        band.prepare (newSampleRate, designRate());

    designTone();
}

void KV_DistortionStage::setOversamplingFactor (int factor) noexcept
{
    if (isValidFactor (factor))
        requestedFactor.store (factor);
}

void KV_DistortionStage::applyFactor (int factor) noexcept
{
    for (auto& channel : oversampler)
        channel.setFactor (factor, sampleRate);

    for (auto& band : emphasis)
        band.setDesignRate (designRate());

    designTone();
}

void KV_DistortionStage::setTone (float value) noexcept
{
    const float t = 0.056f * value;
    const float preFrequency = 4000.0f * t + 1000.0f;
    const float preGain = 12.0f * t + 18.0f;

    emphasis[1].setPre (preGain, preFrequency);
    emphasis[1].setPost (preGain + 1.5f, preFrequency + 200.0f);

    toneFrequency = t <= 0.5f ? 39700.0f * t + 150.0f : 20000.0f;
    designTone();
}

void KV_DistortionStage::designTone() noexcept
{
    const auto coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (designRate(), toneFrequency);

    *toneCoefficients = coefficients;

    for (auto& filter : toneFilter)
        filter.setCoefficients (*toneCoefficients);
}

double KV_DistortionStage::getToneMagnitude (double frequency) const noexcept
{
    return toneCoefficients->getMagnitudeForFrequency (frequency, designRate());
}

void KV_DistortionStage::process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    if (const int factor = requestedFactor.load(); factor != getOversamplingFactor())
        applyFactor (factor);

    processQueuedParameters (numSamples);

    auto g0 = static_cast<float> (gainSlew.current);
    gainSlew.advance (numSamples);
    const auto g1 = static_cast<float> (gainSlew.current);

    if (distState.getTarget() == 0.0f)
    {
        wasOn = false;
        return;
    }

    const int channelCount = juce::jmin (buffer.getNumChannels(), static_cast<int> (numChannels));

    if (numSamples <= 0 || channelCount == 0)
        return;

    // A channel's level never exceeds its peak (give or take rounding): when the peaks are far
    // below the threshold, so is the sum of the levels, and it need not be added up.
    bool loud = false;

    for (int ch = 0; ch < channelCount && ! loud && ! buffer.hasBeenCleared(); ++ch)
        loud = reachesBits (buffer.getReadPointer (ch, startSample), numSamples, bitsOf (0.25f * silenceThreshold));

    if (! loud)
    {
        wasOn = true;
        return;
    }

    float level = 0.0f;

    for (int ch = 0; ch < channelCount; ++ch)
        level += rms (buffer, ch, startSample, numSamples);

    if (! (level > silenceThreshold))
    {
        wasOn = true;
        return;
    }

    const bool switchedOn = ! wasOn;

    if (switchedOn)
        g0 = 0.0f;

    const int factor = getOversamplingFactor();
    const int pieceLength = oversampledCapacity / factor;
    std::array<float*, numChannels> channels {};

    for (int done = 0; done < numSamples; done += pieceLength)
    {
        const int n = juce::jmin (pieceLength, numSamples - done);

        for (int ch = 0; ch < channelCount; ++ch)
            channels[static_cast<size_t> (ch)] = buffer.getWritePointer (ch, startSample + done);

        processPiece (channels.data(), channelCount, n, done * factor, numSamples * factor, g0, g1);
    }

    if (switchedOn)
        buffer.applyGainRamp (startSample, juce::jmin (numSamples, fadeInLength), 0.0f, 1.0f);

    wasOn = true;
}

void KV_DistortionStage::upsample (float* const* input, float* const* work, int channelCount, int n) noexcept
{
    if (channelCount == 2)
        KV_SvfOversampler::upsample (oversampler[0], oversampler[1], input, work, n);
    else
        oversampler[0].upsample (input[0], work[0], n);
}

void KV_DistortionStage::downsample (float* const* work, float* const* output, int channelCount, int n) noexcept
{
    if (channelCount == 2)
        KV_SvfOversampler::downsample (oversampler[0], oversampler[1], work, output, n);
    else
        oversampler[0].downsample (work[0], output[0], n);
}

void KV_DistortionStage::processPiece (float* const* channels, int channelCount, int n, int oversampledOffset,
                                       int oversampledTotal, float g0, float g1) noexcept
{
    const int m = n * getOversamplingFactor();
    std::array<float*, numChannels> work {};

    for (int ch = 0; ch < channelCount; ++ch)
        work[static_cast<size_t> (ch)] = oversampled[static_cast<size_t> (ch)].data();

    upsample (channels, work.data(), channelCount, n);

    // While the emphasis glides its filters are redesigned per sample, band by band; otherwise
    // all of a side's filters run in one loop (independent recursions side by side).
    const bool gliding = emphasis[0].isSmoothing() || emphasis[1].isSmoothing();

    if (gliding)
    {
        emphasis[0].processPre (work.data(), channelCount, m);
        emphasis[1].processPre (work.data(), channelCount, m);
    }
    else if (channelCount == 2)
    {
        filterBeforeShaper<2> (work.data(), m);
    }
    else
    {
        filterBeforeShaper<1> (work.data(), m);
    }

    shape (work.data(), channelCount, m, oversampledOffset, oversampledTotal, g0, g1);

    if (gliding)
    {
        emphasis[0].processPost (work.data(), channelCount, m);
        emphasis[1].processPost (work.data(), channelCount, m);

        for (int ch = 0; ch < channelCount; ++ch)
        {
            float* const y = work[static_cast<size_t> (ch)];
            auto lowPass = toneFilter[static_cast<size_t> (ch)];

            for (int j = 0; j < m; ++j)
                y[j] = lowPass.process (y[j]);

            lowPass.snapToZero();
            toneFilter[static_cast<size_t> (ch)] = lowPass;
        }
    }
    else if (channelCount == 2)
    {
        filterAfterShaper<2> (work.data(), m);
    }
    else
    {
        filterAfterShaper<1> (work.data(), m);
    }

    downsample (work.data(), channels, channelCount, n);
}

template <size_t channelCount>
void KV_DistortionStage::filterBeforeShaper (float* const* work, int m) noexcept
{
    std::array<KV_Biquad, channelCount> low, high;

    for (size_t c = 0; c < channelCount; ++c)
    {
        low[c] = emphasis[0].getPreFilter (static_cast<int> (c));
        high[c] = emphasis[1].getPreFilter (static_cast<int> (c));
    }

#if defined (__SSE2__)
    if constexpr (channelCount == 2)
        if (m >= 2)
        {
            cascade (low, high, work[0], work[1], m);
            m = 0;
        }
#endif

    for (int j = 0; j < m; ++j)
        for (size_t c = 0; c < channelCount; ++c)
            work[c][j] = high[c].process (low[c].process (work[c][j]));

    for (size_t c = 0; c < channelCount; ++c)
    {
        low[c].snapToZero();
        high[c].snapToZero();
        emphasis[0].getPreFilter (static_cast<int> (c)) = low[c];
        emphasis[1].getPreFilter (static_cast<int> (c)) = high[c];
    }
}

template <size_t channelCount>
void KV_DistortionStage::filterAfterShaper (float* const* work, int m) noexcept
{
    std::array<KV_Biquad, channelCount> low, high;
    std::array<KV_OnePole, channelCount> toneLowPass;

    for (size_t c = 0; c < channelCount; ++c)
    {
        low[c] = emphasis[0].getPostFilter (static_cast<int> (c));
        high[c] = emphasis[1].getPostFilter (static_cast<int> (c));
        toneLowPass[c] = toneFilter[c];
    }

#if defined (__SSE2__)
    if constexpr (channelCount == 2)
        if (m >= 3)
        {
            cascade (low, high, toneLowPass, work[0], work[1], m);
            m = 0;
        }
#endif

    for (int j = 0; j < m; ++j)
        for (size_t c = 0; c < channelCount; ++c)
            work[c][j] = toneLowPass[c].process (high[c].process (low[c].process (work[c][j])));

    for (size_t c = 0; c < channelCount; ++c)
    {
        low[c].snapToZero();
        high[c].snapToZero();
        toneLowPass[c].snapToZero();
        emphasis[0].getPostFilter (static_cast<int> (c)) = low[c];
        emphasis[1].getPostFilter (static_cast<int> (c)) = high[c];
        toneFilter[c] = toneLowPass[c];
    }
}

void KV_DistortionStage::shape (float* const* work, int channelCount, int m, int oversampledOffset,
                                int oversampledTotal, float g0, float g1) noexcept
{
    const float step = g0 != g1 ? (g1 - g0) / static_cast<float> (oversampledTotal) : 0.0f;
    KV_ArctanPair pair;

    if (channelCount == 2)
    {
        pair.load (shaper[0], shaper[1]);
        pair.process (work[0], work[1], m, g0, g1, step, oversampledOffset);
        pair.store (shaper[0], shaper[1]);
        return;
    }

    // One channel rides in both lanes, so that it sounds as the left channel of a pair.
    KV_Arctan unused;
    pair.load (shaper[0], shaper[0]);
    pair.process (work[0], work[0], m, g0, g1, step, oversampledOffset);
    pair.store (shaper[0], unused);
}

} // namespace Tarnex

/*
 * Distorts a block in place: each channel is up-sampled, sent through two pre shelves, an
 * arctangent shaper, two post shelves and a low-pass, and down-sampled again. process decides
 * whether there is anything to do, then cuts the block into pieces that fit the oversampled
 * buffers; processPiece picks a route for each by channel count, processor and whether the shelves
 * are gliding. Filter and shaper states live in members between pieces, so a route that works on
 * copies must write them back. The sample rate and the factor have to be set before a filter is
 * designed, since designRate depends on both.
 */
#include "tarnex/effects/DistortionStage.h"

#include "tarnex/dsp/ProcessorFeatures.h"
#include "tarnex/effects/ArctanPair.h"
#include "tarnex/effects/DistortionStageAvx512.h"
#include "tarnex/effects/PeakBitsAvx512.h"
#include "tarnex/effects/SvfWavefront.h"
#include "tarnex/parameters/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>


namespace Tarnex
{

namespace
{

namespace ID = Tarnex::ParameterIDs;

// The factor at which the design rate equals the plain sample rate.
constexpr int referenceFactor = 4;

#if defined (KV_DISTORTION_AVX512)
// Asked once at start-up, so the audio path tests a plain bool; without the wide code it is a
// constant and the branches on it fold away.
const bool avx512Available = ProcessorFeatures::has (ProcessorFeatures::Feature::avx512);
#else
constexpr bool avx512Available = false;
#endif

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
#if defined (KV_PEAK_BITS_AVX512)
    if (avx512Available)
        return reachesBitsAvx512 (x, n, limitBits);
#endif

    std::int32_t reached = 0;

    for (int i = 0; i < n; ++i)
    {
        std::int32_t bits;
        std::memcpy (&bits, x + i, sizeof bits);
        // The mask drops the sign, so -1.0 (0xbf800000) compares as 0x3f800000. A hit turns into
        // all ones and is or-ed in; there is no early exit, which would keep the loop from being
        // vectorised.
        reached |= -static_cast<std::int32_t> ((bits & 0x7fffffff) >= limitBits);
    }

    return reached != 0;
}

std::int32_t bitsOf (float x) noexcept
{
    std::int32_t bits;
    // Copying the bytes is the defined way to get at the bits; reading the float through an
    // integer pointer would break the aliasing rules.
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int n) noexcept
{
    // A buffer flagged as cleared holds zeros, so the answer is known without reading it.
    if (buffer.hasBeenCleared())
        return 0.0f;

    const float* x = buffer.getReadPointer (channel, start);
    double sum = 0.0;

    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (x[i]) * static_cast<double> (x[i]);

    // n must be above 0; process has returned by then for an empty block.
    return static_cast<float> (std::sqrt (sum / n));
}


#if defined (__SSE2__)

inline __m128 select (__m128 mask, __m128 yes, __m128 no) noexcept
{
    // Works bit by bit, so a mask lane must be all ones or all zeros. SSE2 has no blend
    // instruction to do this in one step.
    return _mm_or_ps (_mm_and_ps (mask, yes), _mm_andnot_ps (mask, no));
}

/** Two KV_Biquad sections per channel of a stereo cascade, as a wavefront in one register:
    lanes 0-1 run the first section of both channels on sample t while lanes 2-3 run the
    second on sample t - 1, each lane with KV_Biquad's arithmetic. */
struct BiquadLanes
{
    BiquadLanes (const std::array<KV_Biquad, 2>& first, const std::array<KV_Biquad, 2>& second) noexcept
    {
        // Takes one member from the four sections in lane order: first left, first right, second
        // left, second right. From here on the sections' own states are out of date until store is
        // called.
        const auto lanes = [&] (float KV_Biquad::*v)
        { return _mm_setr_ps (first[0].*v, first[1].*v, second[0].*v, second[1].*v); };

        b0 = lanes (&KV_Biquad::b0), b1 = lanes (&KV_Biquad::b1), b2 = lanes (&KV_Biquad::b2);
        a1 = lanes (&KV_Biquad::a1), a2 = lanes (&KV_Biquad::a2);
        s1 = lanes (&KV_Biquad::s1), s2 = lanes (&KV_Biquad::s2);
    }

    __m128 process (__m128 x) noexcept
    {
        const __m128 y = _mm_add_ps (_mm_mul_ps (x, b0), s1);
        // Transposed direct form II: s1 needs the old s2, so it has to be updated before s2 is
        // overwritten.
        s1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, b1), _mm_mul_ps (y, a1)), s2);
        s2 = _mm_sub_ps (_mm_mul_ps (x, b2), _mm_mul_ps (y, a2));
        return y;
    }

    /** As process, but only the lanes set in `active` take their new states. */
    __m128 process (__m128 x, __m128 active) noexcept
    {
        const __m128 before1 = s1, before2 = s2;
        // All lanes are computed, then the idle ones get their old states back. The output in an
        // idle lane means nothing and the caller must not use it.
        const __m128 y = process (x);
        s1 = select (active, s1, before1);
        s2 = select (active, s2, before2);
        return y;
    }

    void store (std::array<KV_Biquad, 2>& first, std::array<KV_Biquad, 2>& second) const noexcept
    {
        // _mm_store_ps needs an address aligned to 16 bytes. The coefficients did not change, so
        // just the states go back.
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
        // The passes hand this filter the same two samples in both halves of the register, so the
        // upper lanes run as a copy of the lower ones and can be ignored.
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

    __m128 process (__m128 x, __m128 active) noexcept
    {
        const __m128 before = s1;
        const __m128 y = process (x);
        s1 = select (active, s1, before);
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

/** All lanes set when `on`. */
inline __m128 maskOf (bool on) noexcept
{
    // -1 has all 32 bits set, which is what select expects of an active lane.
    return _mm_castsi128_ps (_mm_set1_epi32 (on ? -1 : 0));
}

/** Lanes 0-1 set when `low`, lanes 2-3 when `high`. */
inline __m128 maskOf (bool low, bool high) noexcept
{
    return _mm_castsi128_ps (_mm_setr_epi32 (low ? -1 : 0, low ? -1 : 0, high ? -1 : 0, high ? -1 : 0));
}

inline bool inside (int sample, int m) noexcept { return sample >= 0 && sample < m; }

inline float lane1 (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

/** Step t of a pass over a block of m samples: step<true> at the block's edges, where some
    stage of the pass has no sample of the block, step<false> between. */
template <typename Pass>
inline void stepOf (Pass& pass, int t, int m) noexcept
{
    // Between these bounds all stages have a sample of the block, so the masks can be left out.
    // With a lag of 4 and m = 128, steps 4 to 127 are plain and the rest are edge steps; a block
    // no longer than the lag has edge steps only.
    if (t >= Pass::lag && t < m)
        pass.template step<false> (t);
    else
        pass.template step<true> (t);
}

/** Both channels' up-sampling chains and the two pre shelves in one loop over the oversampled
    steps: the shelves work on what the chains gave one step before (lanes 0-1 on sample
    t - 3, lanes 2-3 on t - 4), each with its own arithmetic in its own order, so the output is
    bit for bit the stages' run one after another; but their recursions, each bound by its own
    latency, overlap. At a block's edges a stage whose sample lies outside the block keeps its
    state. */
struct UpsamplingPass
{
    static constexpr int lag = KV_SvfWavefront::skew + 1;

    template <bool edge>
    void step (int t) noexcept
    {
        // factor x input at every factor-th sample, zeros between.
        float inLeft = 0.0f, inRight = 0.0f;

        // At 4x the input lands on steps 0, 4, 8 and so on, and the gain of 4 makes up for the
        // three zeros between. The bit test needs a factor that is a power of two, and t < m keeps
        // the steps that flush the chains from reading past the input.
        if ((! edge || t < m) && (t & (factor - 1)) == 0)
        {
            inLeft = gain * input[0][t / factor];
            inRight = gain * input[1][t / factor];
        }

        if constexpr (edge)
        {
            const __m128 active = KV_SvfWavefront::activeAt (t, m);
            left.stepMasked (k, inLeft, active);
            right.stepMasked (k, inRight, active);
        }
        else
        {
            left.step (k, inLeft);
            right.step (k, inRight);
        }

        const __m128 upsampled = _mm_unpackhi_ps (left.low, right.low);   // lanes 2-3: both chains' outputs
        // Lanes 0-1 take the chains' newest outputs and lanes 2-3 what the first shelf gave in the
        // step before, still held in out. That is how the second shelf comes to run one sample
        // behind the first.
        const __m128 in = _mm_movelh_ps (_mm_movehl_ps (upsampled, upsampled), out);

        if constexpr (edge)
            out = shelves.process (in, maskOf (inside (t - lag + 1, m), inside (t - lag, m)));
        else
            out = shelves.process (in);

        // The second shelf's result belongs to sample t - lag. The first steps have none to give
        // yet, and a write there would land in front of the buffer.
        if (! edge || inside (t - lag, m))
        {
            output[0][t - lag] = _mm_cvtss_f32 (_mm_movehl_ps (out, out));
            output[1][t - lag] = lane1 (_mm_movehl_ps (out, out));
        }
    }

    const float* const* input;
    float* const* output;
    int m, factor;
    float gain;
    __m128 k;
    KV_SvfWavefront left, right;
    BiquadLanes shelves;
    // The zero start never reaches a filter state: lanes 2-3 stay masked until the first shelf has
    // put a real value here.
    __m128 out = _mm_setzero_ps();
};

/** The two post shelves, the tone low-pass and both channels' down-sampling chains in one
    loop, as UpsamplingPass: the shelves on sample t (lanes 0-1) and t - 1 (lanes 2-3), the
    low-pass on t - 2, the chains' sections on t - 2 - s. */
struct DownsamplingPass
{
    static constexpr int toneLag = 2, lag = toneLag + KV_SvfWavefront::skew;

    template <bool edge>
    void step (int t) noexcept
    {
        // Has to be read before the shelves overwrite out: these lanes still hold the second
        // shelf's result of the step before, which is sample t - 2.
        const __m128 toneIn = _mm_movehl_ps (out, out);
        const __m128 toned = edge ? tone.process (toneIn, maskOf (inside (t - toneLag, m))) : tone.process (toneIn);
        // Past the block's end zeros go in while the later stages finish; the masks keep them out
        // of the states of the stages that are done.
        const __m128 in = t < m ? _mm_unpacklo_ps (_mm_load_ss (input[0] + t), _mm_load_ss (input[1] + t)) : _mm_setzero_ps();

        if constexpr (edge)
            out = shelves.process (_mm_movelh_ps (in, out), maskOf (inside (t, m), inside (t - 1, m)));
        else
            out = shelves.process (_mm_movelh_ps (in, out));

        if constexpr (edge)
        {
            // The offset of toneLag tells the chains that their input arrives two steps late, so
            // their lanes switch on and off two steps later as well.
            const __m128 active = KV_SvfWavefront::activeAt (t, m, toneLag);
            left.stepMasked (k, _mm_cvtss_f32 (toned), active);
            right.stepMasked (k, lane1 (toned), active);
        }
        else
        {
            left.step (k, _mm_cvtss_f32 (toned));
            right.step (k, lane1 (toned));
        }

        // Every factor-th sample is kept.
        const int sample = t - lag;

        // At 4x samples 0, 4 and 8 become outputs 0, 1 and 2. The range test comes first because
        // sample is negative in the opening steps, where 0 or -4 would both pass the bit test.
        if ((! edge || inside (sample, m)) && (sample & (factor - 1)) == 0)
        {
            output[0][sample / factor] = left.output();
            output[1][sample / factor] = right.output();
        }
    }

    const float* const* input;
    float* const* output;
    int m, factor;
    __m128 k;
    BiquadLanes shelves;
    OnePoleLanes tone;
    KV_SvfWavefront left, right;
    __m128 out = _mm_setzero_ps();
};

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

    // Starts as a filter that passes its input unchanged. designTone later writes new values into
    // this same object.
    toneCoefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f);

    gainSlew.slewTime = static_cast<float> (gainSlewSeconds);

    prepareToPlay (rate);

    initialiseParameter (distState, {}, ID::DistState);
    initialiseXModParameter (tone, [this] (float v) { setTone (v); }, ID::DistortionTone);
    // A value of 5 gives a slew target of 1. process reads the slew before and after each block
    // and ramps the gain between the two.
    initialiseXModParameter (gain, [this] (float v) { gainSlew.setTarget (0.2 * v); }, ID::DistGain);
}

KV_DistortionStage::~KV_DistortionStage() = default;

bool KV_DistortionStage::hasWidePath() noexcept { return avx512Available; }

double KV_DistortionStage::designRate() const noexcept
{
    // Growing with the factor keeps the filters at the same place in hertz when the factor
    // changes: at a sample rate of 44100 it is 44100 for 4x and 88200 for 8x.
    return static_cast<double> (sampleRate) * getOversamplingFactor() / referenceFactor;
}

void KV_DistortionStage::prepareToPlay (double newSampleRate)
{
    // The order below matters: the rate comes first, then the factor, and last the filters, whose
    // design rate is worked out from both.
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

    // This band is fixed; setTone moves the other one.
    emphasis[0].setPre (6.0f, 100.0f);
    emphasis[0].setPost (7.5f, 300.0f);

    for (auto& band : emphasis)
        band.prepare (newSampleRate, designRate());

    designTone();
}

void KV_DistortionStage::setOversamplingFactor (int factor) noexcept
{
    // Other factors are ignored and the old request stands. A valid one is only stored; process
    // applies it at the start of its next block, so the filters never change in the middle of one.
    if (isValidFactor (factor))
        requestedFactor.store (factor);
}

void KV_DistortionStage::applyFactor (int factor) noexcept
{
    // Both channels switch before anything is redesigned, because designRate already has to give
    // the new factor's rate.
    for (auto& channel : oversampler)
        channel.setFactor (factor, sampleRate);

    for (auto& band : emphasis)
        band.setDesignRate (designRate());

    designTone();
}

void KV_DistortionStage::setTone (float value) noexcept
{
    // A value of 5 gives t = 0.28: the pre shelf sits at 2120 Hz with a gain of 21.36, the post
    // shelf at 2320 Hz with 22.86.
    const float t = 0.056f * value;
    const float preFrequency = 4000.0f * t + 1000.0f;
    const float preGain = 12.0f * t + 18.0f;

    emphasis[1].setPre (preGain, preFrequency);
    emphasis[1].setPost (preGain + 1.5f, preFrequency + 200.0f);

    // The two branches meet: at t = 0.5 the slope gives 39700 * 0.5 + 150 = 20000. Above that the
    // cutoff stays there, below the 22050 Hz limit of a 44100 Hz design rate. A value of 0 gives
    // 150 Hz.
    toneFrequency = t <= 0.5f ? 39700.0f * t + 150.0f : 20000.0f;
    designTone();
}

void KV_DistortionStage::designTone() noexcept
{
    // ArrayCoefficients returns a plain array, so a redesign from a parameter callback creates no
    // new reference-counted object.
    const auto coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass (designRate(), toneFrequency);

    *toneCoefficients = coefficients;

    for (auto& filter : toneFilter)
        filter.setCoefficients (*toneCoefficients);
}

double KV_DistortionStage::getToneMagnitude (double frequency) const noexcept
{
    // The frequency is read against the rate the coefficients were designed for, not the
    // oversampled rate at which the filter runs.
    return toneCoefficients->getMagnitudeForFrequency (frequency, designRate());
}

void KV_DistortionStage::process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    // Done before anything else in the block, since the piece length, the ramp offsets and the
    // filter design all go by the factor.
    if (const int factor = requestedFactor.load(); factor != getOversamplingFactor())
        applyFactor (factor);

    processQueuedParameters (numSamples);

    // The slew moves on even when the stage is off or the block is silent, so the gain does not
    // lag behind its target when sound comes back.
    auto g0 = static_cast<float> (gainSlew.current);
    gainSlew.advance (numSamples);
    const auto g1 = static_cast<float> (gainSlew.current);

    if (distState.getTarget() == 0.0f)
    {
        // Remembered so that the first block processed after switching on is faded in.
        wasOn = false;
        return;
    }

    // Channels beyond the stage's own number pass through unchanged.
    const int channelCount = juce::jmin (buffer.getNumChannels(), static_cast<int> (numChannels));

    if (numSamples <= 0 || channelCount == 0)
        return;

    // A channel's level never exceeds its peak (give or take rounding): when the peaks are far
    // below the threshold, so is the sum of the levels, and it need not be added up.
    bool loud = false;

    // With two channels whose peaks are both under a quarter of the threshold, the sum of their
    // levels is under half of it, which leaves ample room for rounding.
    for (int ch = 0; ch < channelCount && ! loud && ! buffer.hasBeenCleared(); ++ch)
        loud = reachesBits (buffer.getReadPointer (ch, startSample), numSamples, bitsOf (0.25f * silenceThreshold));

    if (! loud)
    {
        // A quiet block goes out dry, but the stage still counts as on: when the signal returns it
        // is processed without a new fade-in.
        wasOn = true;
        return;
    }

    // Nor is the sum needed when a peak is far above the threshold, times the square root of
    // the length (a level is at least the peak over that root), and no sample is not a number
    // (whose level fails the test).
    bool surelyLoud = false, notANumber = false;

    for (int ch = 0; ch < channelCount; ++ch)
    {
        const float* x = buffer.getReadPointer (ch, startSample);
        // For 256 samples the limit is 2 * 16 = 32 times the threshold: a single sample that high
        // already gives a level of at least twice the threshold.
        surelyLoud = surelyLoud || reachesBits (x, numSamples, bitsOf (2.0f * silenceThreshold * std::sqrt (static_cast<float> (numSamples))));
        // One above infinity's pattern is the smallest not-a-number, so an infinite sample does
        // not count here.
        notANumber = notANumber || reachesBits (x, numSamples, bitsOf (std::numeric_limits<float>::infinity()) + 1);
    }

    if (! surelyLoud || notANumber)
    {
        float level = 0.0f;

        for (int ch = 0; ch < channelCount; ++ch)
            level += rms (buffer, ch, startSample, numSamples);

        // Written as a negation because comparing with a not-a-number is false: such a block then
        // leaves here and does not get into the filter states, where it would stay.
        if (! (level > silenceThreshold))
        {
            wasOn = true;
            return;
        }
    }

    const bool switchedOn = ! wasOn;

    // The drive starts from zero as well, so the shaper ramps up over the block instead of
    // starting at the full gain.
    if (switchedOn)
        g0 = 0.0f;

    const int factor = getOversamplingFactor();
    // The oversampled buffers have a fixed size, so a higher factor means shorter pieces: at 16x a
    // piece holds a quarter of the samples it holds at 4x.
    const int pieceLength = oversampledCapacity / factor;
    std::array<float*, numChannels> channels {};

    for (int done = 0; done < numSamples; done += pieceLength)
    {
        const int n = juce::jmin (pieceLength, numSamples - done);

        for (int ch = 0; ch < channelCount; ++ch)
            channels[static_cast<size_t> (ch)] = buffer.getWritePointer (ch, startSample + done);

        // Offset and total count oversampled samples of the whole block, so the gain ramp runs on
        // across pieces instead of starting again in each.
        processPiece (channels.data(), channelCount, n, done * factor, numSamples * factor, g0, g1);
    }

    // The ramp is cut to the block, so a block shorter than fadeInLength reaches full gain at its
    // own end.
    if (switchedOn)
        buffer.applyGainRamp (startSample, juce::jmin (numSamples, fadeInLength), 0.0f, 1.0f);

    wasOn = true;
}

void KV_DistortionStage::upsample (float* const* input, float* const* work, int channelCount, int n) noexcept
{
    // A pair goes through both chains in one call; a single channel uses the first chain alone.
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
    // Fits the buffers because process limits n to the capacity divided by the factor.
    const int m = n * getOversamplingFactor();
    // While the emphasis glides its filters are redesigned per sample, band by band; otherwise
    // a stereo block goes through every stage in one loop.
    const bool gliding = emphasis[0].isSmoothing() || emphasis[1].isSmoothing();

    std::array<float*, numChannels> work {};

    for (int ch = 0; ch < channelCount; ++ch)
        work[static_cast<size_t> (ch)] = oversampled[static_cast<size_t> (ch)].data();

#if defined (__SSE2__)
    if (channelCount == 2 && ! gliding)
    {
        processStereo (channels, work.data(), n, oversampledOffset, oversampledTotal, g0, g1);
        return;
    }
#endif

    upsample (channels, work.data(), channelCount, n);

    // Tested through the flag taken at the start: a glide may end during the pre filters, and the
    // post filters still have to take the same route.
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
            // A local copy can stay in registers during the loop, which a member behind a pointer
            // might not. It goes back below, or the next piece would start from old states.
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

#if defined (__SSE2__)
void KV_DistortionStage::processStereo (float* const* channels, float* const* work, int n, int oversampledOffset,
                                        int oversampledTotal, float g0, float g1) noexcept
{
    // The filters are worked on as copies; the emphasis bands keep their old states until the loop
    // at the end writes these back.
    std::array<KV_Biquad, 2> preLow, preHigh, postLow, postHigh;

    for (size_t c = 0; c < numChannels; ++c)
    {
        preLow[c] = emphasis[0].getPreFilter (static_cast<int> (c));
        preHigh[c] = emphasis[1].getPreFilter (static_cast<int> (c));
        postLow[c] = emphasis[0].getPostFilter (static_cast<int> (c));
        postHigh[c] = emphasis[1].getPostFilter (static_cast<int> (c));
    }

#if defined (KV_DISTORTION_AVX512)
    if (avx512Available && widePathAllowed)
        runStereoWide (channels, n, oversampledOffset, oversampledTotal, g0, g1, preLow, preHigh, postLow, postHigh);
    else
#endif
        runStereoBaseline (channels, work, n, oversampledOffset, oversampledTotal, g0, g1, preLow, preHigh, postLow, postHigh);

    // What the block filters do to their states after every block.
    for (size_t c = 0; c < numChannels; ++c)
    {
        for (auto* section : { &preLow[c], &preHigh[c], &postLow[c], &postHigh[c] })
            section->snapToZero();

        // The low-pass was not copied: whichever run was taken has already stored its new state in
        // the member.
        toneFilter[c].snapToZero();
        emphasis[0].getPreFilter (static_cast<int> (c)) = preLow[c];
        emphasis[1].getPreFilter (static_cast<int> (c)) = preHigh[c];
        emphasis[0].getPostFilter (static_cast<int> (c)) = postLow[c];
        emphasis[1].getPostFilter (static_cast<int> (c)) = postHigh[c];
    }
}

#if defined (KV_DISTORTION_AVX512)
void KV_DistortionStage::runStereoWide (float* const* channels, int n, int oversampledOffset, int oversampledTotal,
                                        float g0, float g1, std::array<KV_Biquad, 2>& preLow,
                                        std::array<KV_Biquad, 2>& preHigh, std::array<KV_Biquad, 2>& postLow,
                                        std::array<KV_Biquad, 2>& postHigh) noexcept
{
    const int factor = getOversamplingFactor();
    KV_DistortionLanes lanes;
    // One coefficient serves both channels, as they are always given the same factor and rate.
    lanes.coefficient = oversampler[0].getCoefficient();
    std::copy_n (oversampler[0].upSections(), 8, lanes.sections[0]);
    std::copy_n (oversampler[1].upSections(), 8, lanes.sections[1]);
    std::copy_n (oversampler[0].downSections(), 8, lanes.sections[2]);
    std::copy_n (oversampler[1].downSections(), 8, lanes.sections[3]);
    // The shelves' lanes: pre low, pre high, post low, post high, each left then right.
    KV_Biquad* const sections[] = { &preLow[0], &preLow[1], &preHigh[0], &preHigh[1],
                                    &postLow[0], &postLow[1], &postHigh[0], &postHigh[1] };
    // The row order is fixed: the states must stay in rows 5 and 6, where they are read back after
    // the run.
    const float KV_Biquad::*values[] = { &KV_Biquad::b0, &KV_Biquad::b1, &KV_Biquad::b2, &KV_Biquad::a1,
                                         &KV_Biquad::a2, &KV_Biquad::s1, &KV_Biquad::s2 };

    for (size_t v = 0; v < std::size (values); ++v)
        for (size_t lane = 0; lane < std::size (sections); ++lane)
            lanes.shelves[v][lane] = sections[lane]->*values[v];

    for (size_t c = 0; c < numChannels; ++c)
    {
        // Rows 0 to 2 are coefficients and row 3 is the state, the one row copied back.
        lanes.tone[0][c] = toneFilter[c].b0, lanes.tone[1][c] = toneFilter[c].b1;
        lanes.tone[2][c] = toneFilter[c].a1, lanes.tone[3][c] = toneFilter[c].s1;
        lanes.shaperX1[c] = shaper[c].x1, lanes.shaperF1[c] = shaper[c].f1;
    }

    // The step per oversampled sample over the whole block: from 0 to 1 over 256 samples at 4x it
    // is 1/1024. Equal ends give an exact 0.
    const float step = g0 != g1 ? (g1 - g0) / static_cast<float> (oversampledTotal) : 0.0f;
    processDistortionLanesAvx512 (lanes, channels, n, factor, g0, g1, step, oversampledOffset);

    std::copy_n (lanes.sections[0], 8, oversampler[0].upSections());
    std::copy_n (lanes.sections[1], 8, oversampler[1].upSections());
    std::copy_n (lanes.sections[2], 8, oversampler[0].downSections());
    std::copy_n (lanes.sections[3], 8, oversampler[1].downSections());

    // Just the states come back; the coefficients were input to the run. processStereo then moves
    // these copies into the emphasis bands.
    for (size_t lane = 0; lane < std::size (sections); ++lane)
        sections[lane]->s1 = lanes.shelves[5][lane], sections[lane]->s2 = lanes.shelves[6][lane];

    for (size_t c = 0; c < numChannels; ++c)
    {
        toneFilter[c].s1 = lanes.tone[3][c];
        shaper[c].x1 = lanes.shaperX1[c], shaper[c].f1 = lanes.shaperF1[c];
    }
}
#endif

void KV_DistortionStage::runStereoBaseline (float* const* channels, float* const* work, int n, int oversampledOffset,
                                            int oversampledTotal, float g0, float g1,
                                            std::array<KV_Biquad, 2>& preLow, std::array<KV_Biquad, 2>& preHigh,
                                            std::array<KV_Biquad, 2>& postLow, std::array<KV_Biquad, 2>& postHigh) noexcept
{
    const int factor = getOversamplingFactor();
    const int m = n * factor;
    const __m128 k = _mm_set1_ps (oversampler[0].getCoefficient());
    // Filled by position, so these values must keep the order in which the pass declares its
    // fields. Input and output share the channel buffers: the second pass writes well behind the
    // point where the first one reads.
    UpsamplingPass up { channels, work, m, factor, static_cast<float> (factor), k,
                        KV_SvfWavefront::load (oversampler[0].upSections()),
                        KV_SvfWavefront::load (oversampler[1].upSections()), BiquadLanes (preLow, preHigh) };
    DownsamplingPass down { work, channels, m, factor, k, BiquadLanes (postLow, postHigh), OnePoleLanes (toneFilter),
                            KV_SvfWavefront::load (oversampler[0].downSections()),
                            KV_SvfWavefront::load (oversampler[1].downSections()) };

    // The down-sampling pass runs a chunk behind the up-sampling pass, in the same loop, so that
    // their recursions overlap; the shaper takes each chunk the up-sampling pass finished (long
    // enough for its wide path to run whole, short enough to stay in the first-level cache).
    constexpr int chunk = 32;
    // The shortest delay that works. With a lag of 4 it is 36: steps 0 to 31 finish samples 0 to
    // 27, which are then shaped, and steps 32 to 63 let the second pass read samples 0 to 27. A
    // smaller delay would have it read sample 28 before it is shaped.
    constexpr int delay = chunk + UpsamplingPass::lag;
    // Each pass needs its lag in extra steps to bring the block's last sample through. No sample
    // is left in the lanes at the end, so the next piece needs just the states.
    const int upSteps = m + UpsamplingPass::lag, downSteps = m + DownsamplingPass::lag;

    // Runs on until the delayed pass has made its last step; by then the first pass has long
    // stopped.
    for (int start = 0; start < downSteps + delay; start += chunk)
    {
        for (int t = start; t < start + chunk; ++t)
        {
            if (t < upSteps)
                stepOf (up, t, m);

            if (const int u = t - delay; u >= 0 && u < downSteps)
                stepOf (down, u, m);
        }

        // The ranges join without gap or overlap: 0 to 27, 28 to 59, 60 to 91 and so on, cut off
        // at m. Once the block is used up, last no longer exceeds first and nothing is shaped.
        const int first = std::max (0, start - UpsamplingPass::lag);
        const int last = std::min (m, start + chunk - UpsamplingPass::lag);

        if (last > first)
        {
            float* const piece[] = { work[0] + first, work[1] + first };
            // Adding first to the offset places the chunk on the block's gain ramp.
            shape (piece, 2, last - first, oversampledOffset + first, oversampledTotal, g0, g1);
        }
    }

    // All states must go back here, or the next piece would start from old ones and click at the
    // seam.
    up.left.store (oversampler[0].upSections());
    up.right.store (oversampler[1].upSections());
    up.shelves.store (preLow, preHigh);
    down.left.store (oversampler[0].downSections());
    down.right.store (oversampler[1].downSections());
    down.shelves.store (postLow, postHigh);
    down.tone.store (toneFilter);
}
#endif

template <size_t channelCount>
void KV_DistortionStage::filterBeforeShaper (float* const* work, int m) noexcept
{
    // The channel count is a template argument, so the inner loops have a fixed length and the
    // compiler can unroll them over these local copies.
    std::array<KV_Biquad, channelCount> low, high;

    for (size_t c = 0; c < channelCount; ++c)
    {
        low[c] = emphasis[0].getPreFilter (static_cast<int> (c));
        high[c] = emphasis[1].getPreFilter (static_cast<int> (c));
    }

    // Going sample by sample across the channels lets their recursions overlap, while each channel
    // still runs low before high.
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

    // The same order as in the stereo passes: low shelf, high shelf, then the tone low-pass.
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
        // The shaper's memory is loaded and stored on each call, so runStereoBaseline can shape a
        // block in chunks and get one continuous signal.
        pair.load (shaper[0], shaper[1]);
        pair.process (work[0], work[1], m, g0, g1, step, oversampledOffset);
        pair.store (shaper[0], shaper[1]);
        return;
    }

    // One channel rides in both lanes, so that it sounds as the left channel of a pair.
    KV_Arctan unused;
    pair.load (shaper[0], shaper[0]);
    pair.process (work[0], work[0], m, g0, g1, step, oversampledOffset);
    // Both lanes had the same input and the same starting state, so the second result is a
    // duplicate and is dropped.
    pair.store (shaper[0], unused);
}

} // namespace Tarnex

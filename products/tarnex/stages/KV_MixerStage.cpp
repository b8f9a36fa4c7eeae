/*
 * Sums four sources at twice the host rate, filters them down to the host rate and shapes the
 * result with the VCA. Parameter callbacks and note starts only set targets and depths; the audio
 * path then moves each slew once per sub-block and ramps linearly between its two ends. A
 * sub-block must run mix, filter and VCA in that order, because each works on what the one before
 * left in the scratch buffers. The scratch area has to be set first, or processing returns without
 * output.
 */
#include "tarnex/stages/KV_MixerStage.h"

#include "tarnex/dsp/GainRamps.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/stages/PitchUnits.h"

#include <algorithm>
#include <initializer_list>

namespace Tarnex
{

namespace
{
    constexpr double levelFloor = 0.00002;
    constexpr double amountFloor = 0.00001;

    // The cutoff modulation of each source at full depth, in octaves per unit of the source.
    constexpr float keyTrackingOctavesPerUnit = 1.0f / Tarnex::Pitch::unitsPerOctave;   // an octave per octave of note
    // At full depth a source value of 0.5 moves the cutoff by 2 octaves here, by 9.5 semitones for
    // the LFO and by 3.75 octaves for the envelope.
    constexpr float sampleHoldOctavesPerUnit = 4.0f;
    constexpr float lfoOctavesPerUnit = 19.0f / 12.0f;
    constexpr float envelopeOctavesPerUnit = 7.5f;

    struct Ramp
    {
        float start, end;
    };

    // Uses up n samples of slew time, so it may run only once per slew and block; a second call
    // would skip part of the ramp.
    Ramp advance (KV_LinearSlew& slew, int n) noexcept
    {
        const auto start = static_cast<float> (slew.current);
        slew.advance (n);
        return { start, static_cast<float> (slew.current) };
    }
}

MixerStage::MixerStage()
{
    for (auto* slew : { &noiseLevel, &sawLevel, &pulseLevel, &subLevel, &gain, &amount })
        slew->slewTime = slewSeconds;

    setSampleRate (44100.0f);
}

void MixerStage::setSampleRate (float rate) noexcept
{
    // Written as a negated test so that NaN is refused along with zero and negative rates; the
    // previous rate then stays in force.
    if (! (rate > 0.0f))
        return;

    hostRate = rate;

    // The levels advance in mix samples, the gain and amount in output samples. At 44100 Hz the 5
    // ms slew is 441 samples here but 220.5 for the VCA.
    for (auto* slew : { &noiseLevel, &sawLevel, &pulseLevel, &subLevel })
        slew->setSampleRate (2.0f * rate);

    gain.setSampleRate (rate);
    amount.setSampleRate (rate);
    filter.setSampleRate (rate);
}

void MixerStage::setScratchBuffer (float* base) noexcept
{
    // The buffers lie end to end, each 8192 floats long, so buffer 3 starts 24576 floats in.
    const auto buffer = [base] (int index) { return base + index * bufferSize; };

    noise = buffer (noiseBufferIndex);
    // Saw, pulse and sub hold 16-bit samples inside the float area, hence the casts.
    saw = reinterpret_cast<const std::int16_t*> (buffer (sawBufferIndex));
    pulse = reinterpret_cast<const std::int16_t*> (buffer (pulseBufferIndex));
    sub = reinterpret_cast<const std::int16_t*> (buffer (subBufferIndex));
    mixBuffer = buffer (mixBufferIndex);
    auxiliary = buffer (auxiliaryBufferIndex);
    output = buffer (outputBufferIndex);
    modulation = buffer (envelopeBufferIndex);
    filter.setScratchBuffer (base);
}

void MixerStage::mix (int n) noexcept
{
    n = std::min (n, bufferSize);

    if (n <= 0 || mixBuffer == nullptr)
        return;

    // One level ramp per source, skipped while its level is off.
    struct Channel
    {
        bool on;
        float level, step;
    };

    const auto channelFor = [n] (Ramp g)
    {
        // Testing the sum keeps a fade from or to zero running. The end value belongs to the next
        // block: 0 to 0.5 over 4 samples gives 0, 0.125, 0.25, 0.375, and the next block starts at
        // 0.5.
        return Channel { static_cast<double> (g.start) + g.end > levelFloor, g.start, (g.end - g.start) / static_cast<float> (n) };
    };

    // Sources that are off advance too, so their slews keep time.
    Channel noiseChannel = channelFor (advance (noiseLevel, n));
    Channel sawChannel = channelFor (advance (sawLevel, n));
    Channel pulseChannel = channelFor (advance (pulseLevel, n));
    Channel subChannel = channelFor (advance (subLevel, n));
    const bool written = noiseChannel.on || sawChannel.on || pulseChannel.on || subChannel.on;

    // All sources in one pass: each sample is summed from +0 in the source order, as adding
    // the sources one pass after another did, while the four level ramps run side by side
    // instead of one after another.
    constexpr float fromInt16 = 1.0f / 16384.0f;

    if (written)
    {
        for (int i = 0; i < n; ++i)
        {
            float sum = 0.0f;

            const auto add = [&sum] (Channel& channel, float sample)
            {
                if (channel.on)
                {
                    sum = sum + channel.level * sample;
                    channel.level += channel.step;
                }
            };

            add (noiseChannel, noise[i]);
            // A 16-bit sample of 16384 counts as 1.0, so these sources span -2 to just under 2.
            add (sawChannel, saw[i] * fromInt16);
            add (pulseChannel, pulse[i] * fromInt16);
            add (subChannel, sub[i] * fromInt16);
            mixBuffer[i] = sum;
        }

        Tarnex::Gains::addSignal (mixBuffer, auxiliary, n);
    }
    else
    {
        // Copying replaces the previous block's mix, which adding would have let through again.
        Tarnex::Gains::copySignal (mixBuffer, auxiliary, n);
    }

    // Tiny offsets keep silent filters out of denormals.
    mixBuffer[0] += denormalGuardFirst;
    // With n = 1 both offsets land on sample 0 and leave 4e-20, which is still not zero.
    mixBuffer[n / 2] += denormalGuardMiddle;
}

void MixerStage::applyVca (float* out, int count) noexcept
{
    if (count <= 0)
        return;

    // A bound gain of exactly zero renews the zero target on every call, whatever was set in
    // between.
    if (vcaGainCopy == 0.0f)
        gain.setTarget (0.0);

    if (vcaAmountCopy == 0.0f)
        amount.setTarget (0.0);

    const auto g = advance (gain, count);
    const auto a = advance (amount, count);

    // If either end of the amount ramp is at the floor, the whole block takes the plain gain ramp
    // below.
    if (a.start > amountFloor && a.end > amountFloor)
    {
        const float gainStep = (g.end - g.start) / static_cast<float> (count);
        const float amountStep = (a.end - a.start) / static_cast<float> (count);
        float gi = g.start, ai = a.start;

        // The envelope is read from its buffer's start, whatever offset the output has. Gain 0.2,
        // amount 0.5 and envelope 0.6 multiply the sample by 0.5.
        for (int i = 0; i < count; ++i, gi += gainStep, ai += amountStep)
            out[i] *= gi + ai * modulation[i];

        // The gain reached at the block's end, envelope included, is what isSilent compares with
        // its threshold.
        lastGain = a.end * modulation[count - 1] + g.end;
        return;
    }

    Tarnex::Gains::copyWithGainRamp (out, out, count, g.start, g.end);
    lastGain = g.end;
}

void MixerStage::updateAmountTarget() noexcept
{
    // Depth blends between no velocity effect and the squared velocity: at velocity 0.5 the factor
    // is 1 for depth 0, 0.625 for depth 0.5 and 0.25 for depth 1. Must run again whenever one of
    // the three inputs changes.
    amount.setTarget (((velocity * velocity - 1.0f) * vcaVelocityDepth + 1.0f) * vcaAmount);
}

void MixerStage::reset() noexcept
{
    if (mixBuffer != nullptr)
    {
        std::fill (mixBuffer, mixBuffer + bufferSize, 0.0f);
        std::fill (output, output + largestHostBlock, 0.0f);
        std::fill (const_cast<std::int16_t*> (saw), const_cast<std::int16_t*> (saw) + bufferSize, std::int16_t (0));
    }

    filter.reset();
    snapSlews();
}

void MixerStage::snapSlews() noexcept
{
    for (auto* slew : { &noiseLevel, &sawLevel, &pulseLevel, &subLevel, &gain, &amount })
    {
        slew->current = slew->target;
        slew->step = 0.0;
    }
}

KV_MixerStage::KV_MixerStage (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (state, rate, unit)
{
    namespace ID = Tarnex::ParameterIDs;
    // Comes before the bindings because the cutoff callback reads the stage's host rate.
    stage.setSampleRate (rate);

    // Caps the parameter at half the host rate, 22050 Hz at 44100; the modulation reaches the
    // filter separately.
    initialiseXModParameter (cutoff, [this] (float v) { stage.filter.setCutoff (std::min (v, 0.5f * stage.hostRate)); }, ID::VCFFreq);
    initialiseXModParameter (resonance, [this] (float v) { stage.filter.setResonance (v); }, ID::VCFResonance);
    initialiseXModParameter (noiseAmp, [this] (float v) { stage.noiseLevel.setTarget (v); }, ID::NoiseAmp);
    initialiseXModParameter (sawAmp, [this] (float v) { stage.sawLevel.setTarget (v); }, ID::SawAmp);
    initialiseXModParameter (pulseAmp, [this] (float v) { stage.pulseLevel.setTarget (v); }, ID::PulseAmp);
    initialiseXModParameter (subAmp, [this] (float v) { stage.subLevel.setTarget (v); }, ID::SubOscAmp);
    initialiseParameter (vcfVelocity, [this] (float v) { stage.filter.setVelocityDepth (v); }, ID::VCFVelocity);
    initialiseParameter (vcaVelocity, [this] (float v) { stage.vcaVelocityDepth = v; stage.updateAmountTarget(); }, ID::VCAVelocity);
    // The raw depth is kept so that a change of source can rescale it.
    initialiseXModParameter (modDepth, [this] (float v) { modDepthValue = v; recomputeDepths(); }, ID::VCFModDepth);
    initialiseXModParameter (lfoModDepth, [this] (float v) { lfoModDepthValue = v; recomputeDepths(); }, ID::VCFLfoModDepth);
    initialiseXModParameter (envModDepth, [this] (float v) { envModDepthValue = v; recomputeDepths(); }, ID::VCFEnvModDepth);
    initialiseParameter (modSource, [this] (float v) { sampleHoldSource = v == 1.0f; recomputeDepths(); }, ID::VCFModSrc);
    initialiseParameter (lfoModSource, [this] (float) { recomputeDepths(); }, ID::VCFLfoModSource);
    initialiseParameter (envModSource, [this] (float) { recomputeDepths(); }, ID::VCFEnvModSource);
    initialiseXModParameter (vcaModAmount, [this] (float v)
    {
        stage.vcaAmount = stage.vcaAmountCopy = v;
        stage.updateAmountTarget();
    }, ID::VCAModAmount);
    initialiseXModParameter (vcaGain, [this] (float v)
    {
        stage.gain.setTarget (v);
        stage.vcaGainCopy = v;
        stage.updateAmountTarget();
    }, ID::VCAGain);
}

void KV_MixerStage::recomputeDepths() noexcept
{
    vcfModDepth = modDepthValue * (sampleHoldSource ? sampleHoldOctavesPerUnit : keyTrackingOctavesPerUnit);
    vcfLfoDepth = lfoModDepthValue * lfoOctavesPerUnit;
    vcfEnvDepth = envModDepthValue * envelopeOctavesPerUnit;
    // -1 keeps updateModulation working on every rendering sub-block. With all depths at zero, 1
    // grants a single further update, which sends zero modulation; without it the filter would
    // hold its last offset.
    cutoffUpdateCountdown = vcfModDepth != 0.0f || vcfLfoDepth != 0.0f || vcfEnvDepth != 0.0f ? -1 : 1;
}

void KV_MixerStage::setSampleRate (float rate)
{
    sampleRate = rate;
    stage.setSampleRate (rate);

    for (auto* binding : parameters)
        binding->setSampleRate (rate);
}

void KV_MixerStage::setScratchBuffer (float* scratch)
{
    Tarnex_XModdedProcessor::setScratchBuffer (scratch);
    stage.setScratchBuffer (scratch);
}

void KV_MixerStage::startNote (int note, float velocity)
{
    // Stored first, since the amount target is computed from it.
    stage.velocity = velocity;
    stage.filter.setVelocity (velocity);
    stage.updateAmountTarget();
    Tarnex_XModdedProcessor::startNote (note, velocity);
}

void KV_MixerStage::process (int offset, int length) noexcept
{
    if (stage.output == nullptr)
        return;

    // The first sound starts at the levels of its parameters: a slew up from the zeros of
    // construction would silence its first sub-block and fade it in.
    if (! hasSounded)
    {
        stage.snapSlews();
        hasSounded = true;
    }

    // At most 4096, so that the doubled length still fits the 8192-sample mix buffer.
    length = std::min (length, MixerStage::largestHostBlock);
    stage.mix (2 * length);
    stage.filter.process (stage.output + offset, length);
    stage.applyVca (stage.output + offset, length);
}

void KV_MixerStage::reset() noexcept
{
    stage.reset();
}

} // namespace Tarnex

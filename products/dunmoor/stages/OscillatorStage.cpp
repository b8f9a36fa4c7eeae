/*
 * Renders one voice's two main oscillators, its sub oscillator and its noise, one block at a time,
 * and mixes them into a single output. Parameter callbacks and control contributions are stored
 * separately and folded into the oscillator bank by the update functions, so the audio loops read
 * finished values. process() fixes the frequencies that cannot move during the block, renders the
 * oscillators, then mixes; planLane() and finishLane() split the same work around a shared saw
 * renderer. setBlocks() has to supply every output block before anything is rendered. What
 * continues from block to block is the phases, the pitch glide, the pulse width jitter, the noise
 * position and the sub's last sample.
 */
#include "dunmoor/stages/OscillatorStage.h"

#include "core/dsp/FloatLanes.h"

#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dunmoor::Stages
{

namespace
{
constexpr int tableSize = korvane::Wavetables::tableSize;
constexpr float lastIndex = static_cast<float> (tableSize - 1);
constexpr float tableScale = 5.6986957f;   // 65535 / 11500: frequency to quarter-sine index
// Caps random draws before they are scaled. Times a table size of 65536 it gives about 65535.99,
// which truncates to the last valid index and never to one past the end.
constexpr float largestFloatBelowOne = 0.99999988f;

// Stands in for an envelope or LFO block the voice has not handed over yet.
const float silentBlock[OscillatorStage::maxBlockSize] = {};

// Turns a nearly centred bipolar depth into an exact zero: a setting of 0.504 becomes 2 × 0.504 −
// 1 = 0.008 and then 0. The exact value matters, because hasSteadyPitch() compares the depths with
// 0 to choose the cheaper rendering.
float deadZone (float y) noexcept { return std::abs (y) < 0.01f ? 0.0f : y; }

bool isValidDestination (int destination) noexcept
{
    return destination >= 0 && destination < OscillatorStage::numDestinations;
}

// 2^n for an integer n in [-126, 127], built directly as a float.
float powerOfTwo (int n) noexcept
{
    // The exponent field of a float is biased by 127 and starts at bit 23, so n = 0 gives the bits
    // of 1.0 and n = 1 those of 2.0. Outside the stated range the field would overflow or lose its
    // meaning.
    const auto bits = static_cast<std::uint32_t> (n + 127) << 23;
    float result;
    // Copying the bytes is the defined way to reinterpret them; reading the integer through a
    // float pointer would break the aliasing rules.
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

// 2^e as 2^n * exp (x ln 2) with a fifth-order Taylor polynomial: no library call per sample.
float exp2Polynomial (float e) noexcept
{
    if (! (e > -60.0f))   // NaN included: practically silent
        e = -60.0f;

    // Together with the lower limit this keeps n within −60 to 60, well inside what powerOfTwo()
    // accepts, and keeps the conversion to int defined.
    if (e > 60.0f)
        e = 60.0f;

    // Rounding towards zero leaves a remainder smaller than one octave with the sign of e. For e =
    // −1.5, n is −1 and y is −0.3466, so the polynomial gives about 0.7071 and the result is
    // 0.7071 × 0.5 = 0.3536. Whole octaves have no remainder and come out exact.
    const auto n = e > 0.0f ? std::floor (e) : std::ceil (e);
    const auto y = static_cast<double> (e - n) * 0.6931471805599453;
    const auto p = 1.0 + y * (1.0 + y / 2.0 * (1.0 + y / 3.0 * (1.0 + y / 4.0 * (1.0 + y / 5.0))));
    return static_cast<float> (p) * powerOfTwo (static_cast<int> (n));
}

// Linear interpolation of a table at phase t (0..1) scaled to 0..65535.
float interpolate (const float* table, float t) noexcept
{
    if (table == nullptr)
        return 0.0f;

    auto position = t * lastIndex;

    // Written as a negated comparison so that NaN also ends here; the conversion to an index below
    // then sees only positive numbers.
    if (! (position > 0.0f))
        return table[0];

    // Needed for the read of index + 1 below: at the last entry there is no right-hand neighbour.
    // With 65536 entries, t = 0.5 is position 32767.5 and yields the mean of entries 32767 and
    // 32768.
    if (position >= lastIndex)
        return table[tableSize - 1];

    const auto index = static_cast<int> (position);
    const auto fraction = position - static_cast<float> (index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Smooths the jump of a saw over one step on either side of its wrap. The correction rises from 0
// to 1 just before phase 1, starts again at −1 at phase 0 and fades out by dt. For dt = 0.01 and t
// = 0.005, x is 0.5 and the result −0.25. With dt = 0 and a phase within 0 to 1 neither branch is
// taken, so nothing divides by zero.
float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const auto x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const auto x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }

    return 0.0f;
}

// The hard-sync correction around the reset (jump height h) and the oscillator's own wrap.
float syncCorrection (float t, float h, float dt, float fraction, bool noOwnWrap) noexcept
{
    // A stopped oscillator has no step to spread a jump over, and dt is a divisor below. NaN
    // leaves here too.
    if (! (dt > 0.0f))
        return 0.0f;

    if (t < dt)
    {
        const auto x = t / dt;
        const auto c = 2.0f * x - x * x - 1.0f;
        // Without a wrap of its own since the master's reset, the oscillator last jumped at that
        // reset, from the phase it had reached. At a frequency ratio of 1.3 that phase is 0.3, so
        // the correction is scaled to 0.3 of a full jump.
        return noOwnWrap ? c * fraction : c;
    }

    // A jump closer to phase 0 than one step is moved out to dt, so the window before it starts at
    // 0 and not at a negative phase.
    if (h - dt < 0.0f)
        h = dt;

    if (t > h - dt)
    {
        const auto x = (t - h) / dt;
        // The same curve as before an ordinary wrap, but ending at phase h and scaled by the
        // jump's height. For h = 0.3, dt = 0.01 and t = 0.295, x is −0.5 and the correction 0.25 ×
        // 0.3 = 0.075.
        return (x * x + 2.0f * x + 1.0f) * h;
    }

    return 0.0f;
}

// Brings a phase back after a step: 1.25 becomes 0.25, and a step of several cycles is handled by
// the same floor. Exactly 1 is left as it is.
float wrapDown (float t) noexcept { return t > 1.0f ? t - std::floor (t) : t; }
} // namespace

OscillatorStage::OscillatorStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
                                  korvane::MacroManager& macros, DSP::Wavetables& tables)
    : XModdedProcessor (&state, 44100.0f, xmodTimeUnit, &macros),
      wavetables (&tables),
      mixParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc2DetuneParameter (*xmodTimeUnit, 50, korvane::additiveModulation),
      osc2SemitoneParameter (*xmodTimeUnit, 12, korvane::additiveModulation),
      subLevelParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      subFmParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      noiseLevelParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc1ModEnvParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc1ModLfoParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc1ModPwAmountParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc2ModEnvParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc2ModLfoParameter (*xmodTimeUnit, 1, korvane::additiveModulation),
      osc2ModPwAmountParameter (*xmodTimeUnit, 1, korvane::additiveModulation)
{
    bank.wavetables = &tables;

    // Has to come before initialiseParameters(), whose callbacks add these offsets to the pulse
    // widths.
    drawPulseWidthOffsets();

    // The cast only satisfies the pointer type of the fields. The silent block is constant, so
    // these blocks must be read and never written through the oscillators.
    for (auto& osc : bank.oscillators)
        osc.env1 = osc.env2 = osc.lfo = const_cast<float*> (silentBlock);

    noiseRandom.setSeedRandomly();
    noiseTable = tables.getPinkNoiseTable();
    jitterTable = tables.getWhiteNoiseTable();
    bank.quarterSineTable = tables.getQuarterSineTable();
    bank.sineTable = tables.getSineTable();

    // Runs last because the stepped bindings call back during it: choosing a PWM source copies one
    // of the block pointers set above.
    initialiseParameters();
}

OscillatorStage::~OscillatorStage() = default;

void OscillatorStage::drawPulseWidthOffsets() noexcept
{
    // The two main oscillators' pulse widths differ by 0.08 to 0.12 in every voice.
    const auto c = std::min (bank.random.nextFloat(), largestFloatBelowOne) * 0.02f + 0.04f;
    // Opposite signs place the widths on either side of the common centre: with c = 0.05 and a
    // centre of 0.5 they are 0.55 and 0.45. The sub takes oscillator 1's offset, as it shares that
    // oscillator's pulse width settings. Only the offsets are stored here; the widths change when
    // updatePulseWidth() next runs.
    getOscillator (osc1).pulseWidthOffset = c;
    getOscillator (osc2).pulseWidthOffset = -c;
    getOscillator (subOsc).pulseWidthOffset = c;
}

void OscillatorStage::setRandomSeed (juce::int64 seed) noexcept
{
    // One seed makes the pulse width offsets, start phases and noise positions repeatable. The
    // second generator gets an altered seed so that the two do not start from the same state.
    bank.random.setSeed (seed);
    noiseRandom.setSeed (seed ^ 0x5deece66dLL);
    drawPulseWidthOffsets();
    // The finished widths contain the offsets just redrawn, so they are computed again. The call
    // for oscillator 1 covers the sub as well.
    updatePulseWidth (osc1);
    updatePulseWidth (osc2);
}

// Connects each parameter to a callback that stores its base value and, where something is derived
// from it, refreshes the result. Destinations that performance controls also reach go through the
// update functions, so a parameter change keeps the contributions already in force.
void OscillatorStage::initialiseParameters()
{
    namespace Id = Dunmoor::ParameterIds;

    initialiseXModParameter (mixParameter, [this] (float v) { mix = v; }, Id::OscsMixerLevel, 1);
    initialiseParameter (osc1WaveformParameter, [this] (float v) { getOscillator (osc1).waveform = static_cast<int> (v); }, Id::Osc1Waveform);
    initialiseXModParameter (osc2DetuneParameter, [this] (float v)
    {
        // Hundredths of a semitone to semitones: 50 becomes 0.5, the limit updateOsc2PitchOffset()
        // applies to the fine tune.
        detune = v * 0.01f;
        updateOsc2PitchOffset();
    }, Id::Osc2Detune, 1);
    initialiseXModParameter (osc2SemitoneParameter, [this] (float v)
    {
        semitone = v;
        updateOsc2PitchOffset();
    }, Id::Osc2Semitone, 1);
    initialiseParameter (osc2RangeParameter, [this] (float v)
    {
        // The choice is a whole number of octaves: 0, 1 and 2 give −12, 0 and +12 semitones.
        range = 12.0f * static_cast<float> (static_cast<int> (v)) - 12.0f;
        updateOsc2PitchOffset();
    }, Id::Osc2Range);
    initialiseParameter (osc2WaveformParameter, [this] (float v) { getOscillator (osc2).waveform = static_cast<int> (v); }, Id::Osc2Waveform);
    initialiseParameter (osc2SyncParameter, [this] (float v) { bank.sync = v != 0.0f; }, Id::Osc2Sync);
    initialiseXModParameter (subLevelParameter, [this] (float v) { subLevel = v; }, Id::SubLevel, 1);
    initialiseParameter (subOctParameter, [this] (float v)
    {
        // Choice 0 puts the sub 12 semitones below oscillator 1, choice 1 puts it 24 below.
        // Oscillator 1's offset is read only when this callback runs.
        getOscillator (subOsc).pitchOffset = getOscillator (osc1).pitchOffset - 12.0f * static_cast<float> (static_cast<int> (v + 1.0f));
    }, Id::SubOct);
    initialiseParameter (subWaveformParameter, [this] (float v) { getOscillator (subOsc).waveform = static_cast<int> (v); }, Id::SubWaveform);
    initialiseXModParameter (subFmParameter, [this] (float v)
    {
        subFm = v;
        updateSubFm();
    }, Id::SubFm, 1);
    initialiseXModParameter (noiseLevelParameter, [this] (float v) { noiseLevel = v; }, Id::NoiseLevel, 1);
    initialiseXModParameter (osc1ModEnvParameter, [this] (float v)
    {
        // A setting of 0.5 means no modulation, 0.75 a depth of 0.5 and 0.25 a depth of −0.5. The
        // sub follows oscillator 1 so that both bend together.
        getOscillator (osc1).envelopeDepth = getOscillator (subOsc).envelopeDepth = deadZone (2.0f * v - 1.0f);
    }, Id::Osc1ModEnv, 1);
    initialiseXModParameter (osc1ModLfoParameter, [this] (float v)
    {
        osc1LfoDepth = v;
        updateLfoDepth (osc1);
    }, Id::Osc1ModLfo, 1);
    initialiseXModParameter (osc1ModPwAmountParameter, [this] (float v)
    {
        osc1PulseWidth = v;
        updatePulseWidth (osc1);
    }, Id::Osc1ModPwAmount, 1);
    initialiseParameter (osc1ModPwSourceParameter, [this] (float v) { selectPwmSource (osc1, static_cast<int> (v)); }, Id::Osc1ModPwSource);
    initialiseXModParameter (osc2ModEnvParameter, [this] (float v)
    {
        getOscillator (osc2).envelopeDepth = deadZone (2.0f * v - 1.0f);
    }, Id::Osc2ModEnv, 1);
    initialiseXModParameter (osc2ModLfoParameter, [this] (float v)
    {
        osc2LfoDepth = v;
        updateLfoDepth (osc2);
    }, Id::Osc2ModLfo, 1);
    initialiseXModParameter (osc2ModPwAmountParameter, [this] (float v)
    {
        osc2PulseWidth = v;
        updatePulseWidth (osc2);
    }, Id::Osc2ModPwAmount, 1);
    initialiseParameter (osc2ModPwSourceParameter, [this] (float v) { selectPwmSource (osc2, static_cast<int> (v)); }, Id::Osc2ModPwSource);

    // Stepped bindings are not queued when attached: they deliver their host value now, so
    // the stage starts from the state (sub octave, PWM sources) rather than field defaults.
    for (auto* binding : { &osc1WaveformParameter, &osc2RangeParameter, &osc2WaveformParameter, &osc2SyncParameter,
                           &subOctParameter, &subWaveformParameter, &osc1ModPwSourceParameter, &osc2ModPwSourceParameter })
        binding->update (0.0f);
}

void OscillatorStage::setSampleRate (float newSampleRate)
{
    // Rejects zero, negative and NaN rates before they are used as divisors; the previous rate
    // stays in force.
    if (! (newSampleRate > 0.0f))
        return;

    XModdedProcessor::setSampleRate (newSampleRate);

    bank.sampleRate = newSampleRate;
    bank.reciprocalSampleRate = 1.0f / newSampleRate;
    // The share of new noise that the pulse width jitter takes in per sample. Dividing by the rate
    // keeps the smoothing time the same in seconds; at 48000 Hz the share is about 0.001.
    bank.jitterCoefficient = 50.0f / newSampleRate;
    bank.previousSubSample = 0.0f;

    for (auto& osc : bank.oscillators)
        osc.phase = osc.sawValue = osc.shiftedSawValue = osc.sineValue = 0.0f;

    bank.quarterSineTable = wavetables->getQuarterSineTable();
    bank.sineTable = wavetables->getSineTable();
}

void OscillatorStage::setBlocks (const Blocks& blocks) noexcept
{
    // A missing modulation block reads as zeros, so the render loops need no null checks for it.
    // Missing output blocks stay null, and hasBlocks() then keeps the stage from rendering.
    auto orSilence = [] (const float* block) { return const_cast<float*> (block != nullptr ? block : silentBlock); };

    mixOutput = blocks.mix;
    noiseOutput = blocks.noise;
    getOscillator (osc1).output = blocks.osc1;
    getOscillator (osc2).output = blocks.osc2;
    getOscillator (subOsc).output = blocks.sub;

    for (auto& osc : bank.oscillators)
    {
        osc.env1 = orSilence (blocks.env1);
        osc.env2 = orSilence (blocks.env2);
        osc.lfo = orSilence (blocks.lfo);
    }

    // The sources were chosen before the blocks existed: point them at the new blocks.
    selectPwmSource (osc1, getOscillator (osc1).pwmSource);
    selectPwmSource (osc2, getOscillator (osc2).pwmSource);
}

void OscillatorStage::resetOscillators() noexcept
{
    for (auto& osc : bank.oscillators)
        osc.phase = osc.sawValue = osc.shiftedSawValue = osc.sineValue = 0.0f;

    // A random place in the noise table keeps voices that start together from playing the same
    // noise, which would add up as one louder copy.
    noisePosition = static_cast<int> (std::min (noiseRandom.nextFloat(), largestFloatBelowOne) * static_cast<float> (tableSize));

    // One draw serves all three oscillators: they start in phase with each other, while the common
    // phase differs from reset to reset.
    const auto start = std::min (bank.random.nextFloat(), largestFloatBelowOne);

    for (auto& osc : bank.oscillators)
        osc.phase = start;

    // Otherwise the first sample of FM on oscillator 2 would come from the signal before the
    // reset.
    bank.previousSubSample = 0.0f;
}

//==============================================================================
float OscillatorStage::sum (float base, int destination) const noexcept
{
    const auto d = static_cast<size_t> (destination);
    // The limit is applied once, after the whole sum, so opposing controls can cancel: 0.9 + 0.3 −
    // 0.4 gives 0.8, where limiting after each step would give 0.6.
    return std::clamp (base + velocityContributions[d].contribution + aftertouchContributions[d].contribution
                           + controlWheelContributions[d].contribution,
                       0.0f, 1.0f);
}

void OscillatorStage::updateOsc2PitchOffset() noexcept
{
    const auto d = static_cast<size_t> (osc2FineTuneDestination);
    // Only the fine tune is limited to half a semitone; the semitone and octave settings are added
    // afterwards. With a detune of 0.3 and a velocity contribution of 0.4, fine is 0.5, and with 7
    // semitones and a range of −12 the offset becomes −4.5.
    const auto fine = std::clamp (detune + velocityContributions[d].contribution + aftertouchContributions[d].contribution, -0.5f, 0.5f);
    getOscillator (osc2).pitchOffset = fine + semitone + range;
}

void OscillatorStage::updateSubFm() noexcept
{
    bank.subFmAmount = sum (subFm, subFmDestination);
}

void OscillatorStage::updateLfoDepth (int first) noexcept
{
    if (first == osc1)
    {
        // Contributions are added before the setting is made bipolar, so a contribution of 0.1
        // moves the depth by 0.2.
        const auto depth = deadZone (2.0f * sum (osc1LfoDepth, osc1LfoDepthDestination) - 1.0f);
        getOscillator (osc1).lfoDepth = getOscillator (subOsc).lfoDepth = depth;
    }
    else
    {
        getOscillator (osc2).lfoDepth = deadZone (2.0f * sum (osc2LfoDepth, osc2LfoDepthDestination) - 1.0f);
    }
}

void OscillatorStage::updatePulseWidth (int first) noexcept
{
    const bool isOsc1 = first == osc1;
    const auto s = isOsc1 ? sum (osc1PulseWidth, osc1PulseWidthDestination) : sum (osc2PulseWidth, osc2PulseWidthDestination);
    // The total modulation swing is at most half a cycle either way: s = 1 gives 0.5, s = 0 gives
    // −0.5, and the centre gives none.
    const auto amount = deadZone (2.0f * s - 1.0f) * 0.5f;

    auto apply = [&] (Oscillator& osc)
    {
        // Without a source the setting itself narrows the pulse, from 0.5 at s = 0 towards 0 at s
        // = 1. With a source the width rests at 0.5 and the amount moves it: at s = 0.75 the
        // amount is 0.25, so a full-scale source brings the width to 0.25. Limits are applied
        // later, in pulseWidthAt().
        osc.pulseWidth = (osc.pwmSource == pwmNone ? 0.5f - s * 0.5f : 0.5f) + osc.pulseWidthOffset;
        osc.pwmAmount = amount;
    };

    if (isOsc1)
    {
        apply (getOscillator (osc1));
        apply (getOscillator (subOsc));
    }
    else
    {
        apply (getOscillator (osc2));
    }
}

void OscillatorStage::selectPwmSource (int first, int source) noexcept
{
    auto select = [source] (Oscillator& osc)
    {
        osc.pwmSource = source;

        switch (source)
        {
            case pwmNone:      osc.pwmBuffer = nullptr; break;
            case pwmLfo:       osc.pwmBuffer = osc.lfo; break;
            case pwmEnvelope2: osc.pwmBuffer = osc.env2; break;
            case pwmEnvelope1: osc.pwmBuffer = osc.env1; break;
            default:           break;   // the mode is kept, the buffer left as it was
        }
    };

    if (first == osc1)
    {
        select (getOscillator (osc1));
        select (getOscillator (subOsc));
    }
    else
    {
        select (getOscillator (osc2));
    }

    // The resting width depends on whether there is a source at all, so a new choice has to
    // recompute it.
    updatePulseWidth (first);
}

//==============================================================================
void OscillatorStage::setVelocityAmount (int destination, float amount) noexcept
{
    // Stores the amount only. The destination keeps its old contribution until
    // setVelocityContribution() runs, so the amount has to be set first. The aftertouch and mod
    // wheel setters work the same way.
    if (isValidDestination (destination))
        velocityContributions[static_cast<size_t> (destination)].amount = amount;
}

void OscillatorStage::setAftertouchAmount (int destination, float amount) noexcept
{
    if (isValidDestination (destination))
        aftertouchContributions[static_cast<size_t> (destination)].amount = amount;
}

void OscillatorStage::setControlWheelAmount (int destination, float amount) noexcept
{
    if (isValidDestination (destination))
        controlWheelContributions[static_cast<size_t> (destination)].amount = amount;
}

void OscillatorStage::setVelocityContribution (int destination, float noteVelocity) noexcept
{
    if (! isValidDestination (destination))
        return;

    auto& entry = velocityContributions[static_cast<size_t> (destination)];
    // The velocity curve is a square: an amount of 0.8 at velocity 0.5 contributes 0.8 × 0.25 =
    // 0.2. Aftertouch and the mod wheel are linear and would contribute 0.4.
    entry.contribution = entry.amount * noteVelocity * noteVelocity;
    recomputeDestination (destination);
}

void OscillatorStage::setAftertouchContribution (int destination, float pressure) noexcept
{
    if (! isValidDestination (destination))
        return;

    auto& entry = aftertouchContributions[static_cast<size_t> (destination)];
    entry.contribution = entry.amount * pressure;
    recomputeDestination (destination);
}

void OscillatorStage::setControlWheelContribution (int destination, float wheel) noexcept
{
    // Fine tune follows velocity and aftertouch only.
    if (! isValidDestination (destination) || destination == osc2FineTuneDestination)
        return;

    auto& entry = controlWheelContributions[static_cast<size_t> (destination)];
    entry.contribution = entry.amount * wheel;
    recomputeDestination (destination);
}

float OscillatorStage::getVelocityContribution (int destination) const noexcept
{
    return isValidDestination (destination) ? velocityContributions[static_cast<size_t> (destination)].contribution : 0.0f;
}

float OscillatorStage::getAftertouchContribution (int destination) const noexcept
{
    return isValidDestination (destination) ? aftertouchContributions[static_cast<size_t> (destination)].contribution : 0.0f;
}

float OscillatorStage::getControlWheelContribution (int destination) const noexcept
{
    return isValidDestination (destination) ? controlWheelContributions[static_cast<size_t> (destination)].contribution : 0.0f;
}

void OscillatorStage::recomputeDestination (int destination) noexcept
{
    switch (destination)
    {
        case osc2FineTuneDestination:   updateOsc2PitchOffset(); break;
        case subFmDestination:          updateSubFm(); break;
        case osc1LfoDepthDestination:   updateLfoDepth (osc1); break;
        case osc1PulseWidthDestination: updatePulseWidth (osc1); break;
        case osc2LfoDepthDestination:   updateLfoDepth (osc2); break;
        case osc2PulseWidthDestination: updatePulseWidth (osc2); break;
        default: break;   // mix and noise are read by the mixer every block
    }
}

// The crossfade position: 0 is oscillator 1 alone, 1 is oscillator 2 alone. It is summed on
// request, so it needs no refresh when a contribution changes.
float OscillatorStage::getMixBalance() const noexcept { return sum (mix, mixDestination); }
float OscillatorStage::getNoiseGain() const noexcept  { return sum (noiseLevel, noiseDestination); }

//==============================================================================
// The per-sample helpers of process() are forced inline: otherwise each costs a call per
// sample and oscillator.
forcedinline void OscillatorStage::applyFrequency (Oscillator& osc, int index, float fmInput, int sample, bool rememberPower) noexcept
{
    if (static_cast<float> (osc.glideCounter) < bank.glideLength)
    {
        osc.currentPitch += osc.glideStep;
        ++osc.glideCounter;
    }
    else
    {
        // Setting the target outright removes the rounding error that the added steps have
        // gathered. Steady oscillators come through this branch too, once a block.
        osc.currentPitch = osc.glideTarget;
    }

    // The exponent is in octaves: the modulations are added as octaves, and pitches in semitones
    // are divided by 12. Pitch 69 gives 0 and so the reference frequency; pitch 81 gives 1 and
    // twice that.
    const auto e = osc.lfo[sample] * osc.lfoDepth * osc.lfoDepthScale
                 + osc.env2[sample] * osc.envelopeDepth * osc.envelopeDepthScale
                 + (osc.currentPitch + osc.pitchOffset + osc.secondPitchOffset - 69.0f) / 12.0f;

    auto frequency = (rememberPower ? rememberedPower (osc, e) : exp2Polynomial (e)) * bank.referenceFrequency;

    // The sub's signal is rectified, so both halves of its wave shift the pitch in the same
    // direction.
    if (index == osc2)
        frequency *= 1.0f + std::abs (fmInput) * bank.subFmAmount * bank.fmScale;

    if (! (frequency > 0.0f))
        frequency = 0.0f;

    frequency = std::min (frequency, maximumFrequency);

    // Maps 0 to 11500 Hz onto the table, so 1000 Hz reads entry 5698. The limit holds higher
    // frequencies at the last entry.
    const auto j = std::clamp (static_cast<int> (frequency * tableScale), 0, tableSize - 1);
    osc.outputGain = 1.0f - (bank.quarterSineTable != nullptr ? bank.quarterSineTable[j] : 0.0f);
    // The extra factor comes after the cap and the gain lookup, so it changes neither of them.
    osc.frequency = frequency * osc.frequencyFactor;
}

float OscillatorStage::rememberedPower (Oscillator& osc, float e) noexcept
{
    // A steady pitch asks for the same power block after block; the polynomial is pure.
    std::uint32_t bits;
    std::memcpy (&bits, &e, sizeof (bits));

    // Comparing bit patterns asks for exactly the same input, and even a NaN matches itself. The
    // flag covers the first call, when no exponent has been stored yet.
    if (! osc.powerRemembered || bits != osc.rememberedExponentBits)
    {
        osc.rememberedPower = exp2Polynomial (e);
        osc.rememberedExponentBits = bits;
        osc.powerRemembered = true;
    }

    return osc.rememberedPower;
}

bool OscillatorStage::hasSteadyPitch (const Oscillator& osc, int index) const noexcept
{
    // No glide left, no envelope or LFO depth (their blocks are finite, so a zero depth adds
    // exactly zero) and, for oscillator 2, no FM from the sub.
    return ! (static_cast<float> (osc.glideCounter) < bank.glideLength)
        && osc.lfoDepth == 0.0f && osc.envelopeDepth == 0.0f
        && (index != osc2 || bank.subFmAmount == 0.0f);
}

// Each call moves the jitter filter on by one step, so an oscillator may ask for its width only
// once per sample.
forcedinline float OscillatorStage::pulseWidthAt (Oscillator& osc, float phase, int sample) noexcept
{
    auto w = osc.pulseWidth;

    if (osc.pwmBuffer != nullptr)
    {
        auto m = osc.pwmBuffer[sample];

        if (osc.pwmSource == pwmLfo)
            m = m * 0.5f + 0.5f;   // the bipolar LFO made unipolar

        w -= m * osc.pwmAmount;
    }

    // The limits apply before the scale and the jitter, so the returned width can lie slightly
    // outside them. The callers wrap the shifted phase and do not rely on the range.
    w = std::clamp (w, minimumPulseWidth, maximumPulseWidth) * osc.pulseWidthScale;

    osc.jitterValue = interpolate (jitterTable, phase);
    // A one-pole low-pass over white noise, read at the oscillator's own phase: the width drifts
    // slowly and does not jump from sample to sample.
    osc.jitterState = (1.0f - bank.jitterCoefficient) * osc.jitterState + osc.jitterValue * bank.jitterCoefficient;
    return w + osc.jitterState;
}

forcedinline void OscillatorStage::renderPlain (Oscillator& osc, int sample, bool advancePhase) noexcept
{
    auto t = osc.phase;
    const auto dt = osc.frequency * bank.reciprocalSampleRate;

    if (osc.waveform == sine)
    {
        osc.sineValue = interpolate (bank.sineTable, t);
    }
    else
    {
        // A falling saw: 1 just after the wrap, 0.5 at phase 0.25, −1 at the end, with the jump
        // smoothed by polyBlep().
        osc.sawValue = -((2.0f * t - 1.0f) - polyBlep (t, dt));

        if (osc.waveform == pulse)
        {
            auto t2 = t - pulseWidthAt (osc, t, sample);

            // Wraps a negative phase upwards: 0.2 − 0.5 = −0.3 becomes 0.7.
            if (t2 < 0.0f)
                t2 -= std::floor (t2);

            osc.shiftedSawValue = -((2.0f * t2 - 1.0f) - polyBlep (t2, dt));
        }
    }

    // Oscillator 1 and the sub are advanced by the caller instead: renderSynced() still needs
    // oscillator 1's phase of this sample, and the caller has to notice its wrap.
    if (advancePhase)
        osc.phase = wrapDown (t + dt);
}

void OscillatorStage::renderSynced (Oscillator& slave, const Oscillator& master, int sample) noexcept
{
    const auto fs = bank.sampleRate;
    // The sample rate cancels, leaving slave frequency over master frequency. A stopped master
    // gives 0 through the test, and a stopped slave gives 0 through the infinite period.
    auto ratio = master.frequency > 0.0f ? (fs / master.frequency) / (fs / slave.frequency) : 0.0f;

    if (! (ratio >= 0.0f))
        ratio = 0.0f;

    ratio = std::min (ratio, static_cast<float> (tableSize));   // keeps the wrap counts finite

    const auto whole = std::floor (ratio);
    const auto fraction = ratio - whole;
    const auto dt = slave.frequency * bank.reciprocalSampleRate;

    // The slave's phase is derived from the master's, so the hard reset happens by itself when the
    // master wraps. At a ratio of 1.5 and a master phase of 0.8 it is 1.2, which wraps to 0.2.
    auto t = ratio * master.phase;
    float wrapped = 0.0f;

    if (t > 1.0f)
    {
        wrapped = 1.0f;
        t -= std::floor (t);
    }

    // The phase at which the next jump comes. In the example with ratio 1.5 the slave has wrapped
    // once and equals whole, so the next jump is the master's reset at phase 0.5. Before that wrap
    // the next jump is the slave's own, at 1.
    const auto h = (whole < 1.0f || wrapped == whole) ? fraction : 1.0f;
    bank.syncJumpHeight = h;

    slave.sawValue = -((2.0f * t - 1.0f) - syncCorrection (t, h, dt, fraction, wrapped == 0.0f));

    if (slave.waveform == sine)
        slave.sineValue = interpolate (bank.sineTable, t);

    if (slave.waveform == pulse)
    {
        auto t2 = master.phase - pulseWidthAt (slave, t, sample);

        if (t2 < 0.0f)
            t2 -= std::floor (t2);

        // The pulse width is subtracted in the master's cycle and scaled to the slave's
        // afterwards. With master phase 0.2, width 0.5 and ratio 2.3, the shifted phase is 0.7,
        // then 1.61, which leaves 0.61 after one wrap.
        t2 *= ratio;
        float wraps = 0.0f;

        if (t2 > 1.0f)
        {
            wraps = std::ceil (t2) - 1.0f;   // how often "subtract 1 while above 1" runs
            t2 -= wraps;
        }

        const auto h2 = (whole < 1.0f || wraps == whole) ? fraction : 1.0f;
        slave.shiftedSawValue = -((2.0f * t2 - 1.0f) - syncCorrection (t2, h2, dt, fraction, wraps == 0.0f));
    }
}

namespace
{
    // What one sample of a steady saw or sine oscillator reads and moves on, in registers.
    struct SteadyOscillator
    {
        float phase, dt, gain, sawValue, sineValue;
        float* output;
    };

    // The waveform is a template argument, so the sample loop has no branch on it. The formulas
    // must stay equal to those in renderPlain(), or a voice would change its sound when it
    // switches between the two paths.
    template <bool isSine>
    forcedinline float steadyValue (SteadyOscillator& o, const float* sineTable) noexcept
    {
        if constexpr (isSine)
            return o.sineValue = interpolate (sineTable, o.phase);
        else
            return o.sawValue = -((2.0f * o.phase - 1.0f) - polyBlep (o.phase, o.dt));
    }
}

bool OscillatorStage::canRenderSteady (bool steady1, bool steady2, bool steadySub) const noexcept
{
    // A pulse is excluded because its width moves with every sample.
    const auto plain = [] (const Oscillator& osc) { return osc.waveform == saw || osc.waveform == sine; };

    return steady1 && steady2 && steadySub && ! bank.sync
        && plain (getOscillator (osc1)) && plain (getOscillator (osc2)) && plain (getOscillator (subOsc));
}

void OscillatorStage::renderSteady (int n) noexcept
{
    const bool s1 = getOscillator (osc1).waveform == sine;
    const bool s2 = getOscillator (osc2).waveform == sine;
    const bool sS = getOscillator (subOsc).waveform == sine;

    // One bit per oscillator selects the matching instance: sine, saw, sine is 4 + 0 + 1 = 5.
    switch ((s1 ? 4 : 0) | (s2 ? 2 : 0) | (sS ? 1 : 0))
    {
        case 0:  renderSteadyWith<false, false, false> (n); break;
        case 1:  renderSteadyWith<false, false, true> (n); break;
        case 2:  renderSteadyWith<false, true, false> (n); break;
        case 3:  renderSteadyWith<false, true, true> (n); break;
        case 4:  renderSteadyWith<true, false, false> (n); break;
        case 5:  renderSteadyWith<true, false, true> (n); break;
        case 6:  renderSteadyWith<true, true, false> (n); break;
        default: renderSteadyWith<true, true, true> (n); break;
    }
}

// The general loop for the common case (pitches fixed for the block, no sync, no pulse), with
// the oscillators in registers: the stores into the output blocks could alias the members,
// which kept every phase in memory. Same operations in the same order, so the same samples.
template <bool sine1, bool sine2, bool sineSub>
void OscillatorStage::renderSteadyWith (int n) noexcept
{
    // Step and gain are read once for the block. This holds because prepareBlock() has already set
    // the frequency of every oscillator that gets here.
    const auto load = [this] (const Oscillator& osc)
    {
        return SteadyOscillator { osc.phase, osc.frequency * bank.reciprocalSampleRate, osc.outputGain,
                                  osc.sawValue, osc.sineValue, osc.output };
    };

    auto a = load (getOscillator (osc1));
    auto b = load (getOscillator (osc2));
    auto c = load (getOscillator (subOsc));
    const auto* table = bank.sineTable;

    for (int i = 0; i < n; ++i)
    {
        const auto v1 = steadyValue<sine1> (a, table);
        const auto vSub = steadyValue<sineSub> (c, table);
        const auto v2 = steadyValue<sine2> (b, table);

        b.phase = wrapDown (b.phase + b.dt);
        a.phase = wrapDown (a.phase + a.dt);
        c.phase = wrapDown (c.phase + c.dt);

        a.output[i] = a.gain * v1;
        c.output[i] = c.gain * vSub;
        b.output[i] = b.gain * v2;
    }

    // Writing the phase and the last values back lets the next block continue without a click,
    // whichever path renders it.
    const auto store = [] (Oscillator& osc, const SteadyOscillator& o)
    {
        osc.phase = o.phase;
        osc.sawValue = o.sawValue;
        osc.sineValue = o.sineValue;
    };

    store (getOscillator (osc1), a);
    store (getOscillator (osc2), b);
    store (getOscillator (subOsc), c);
}

// A single missing output stops the whole stage, since the mix reads all of them.
bool OscillatorStage::hasBlocks() const noexcept
{
    return mixOutput != nullptr && noiseOutput != nullptr && getOscillator (osc1).output != nullptr
        && getOscillator (osc2).output != nullptr && getOscillator (subOsc).output != nullptr;
}

OscillatorStage::Steadiness OscillatorStage::prepareBlock() noexcept
{
    // An oscillator whose pitch nothing moves during this block gets its frequency once: the
    // per-sample evaluation would repeat the same arithmetic on the same operands.
    Steadiness steady;
    steady.osc1 = hasSteadyPitch (getOscillator (osc1), osc1);
    steady.osc2 = hasSteadyPitch (getOscillator (osc2), osc2);
    steady.sub = hasSteadyPitch (getOscillator (subOsc), subOsc);

    // The zero FM input and sample index 0 are harmless here: a steady oscillator has no
    // modulation depth, so neither value affects its frequency.
    if (steady.osc1)
        applyFrequency (getOscillator (osc1), osc1, 0.0f, 0, true);
    if (steady.osc2)
        applyFrequency (getOscillator (osc2), osc2, 0.0f, 0, true);
    if (steady.sub)
        applyFrequency (getOscillator (subOsc), subOsc, 0.0f, 0, true);

    return steady;
}

void OscillatorStage::process (int numSamples) noexcept
{
    if (numSamples <= 0 || ! hasBlocks())
        return;

    // A longer request is rendered only up to maxBlockSize, the length of the silent block that
    // may stand in for a modulation block.
    const auto n = std::min (numSamples, maxBlockSize);
    renderOscillators (n, prepareBlock());
    mixBlock (n);
}

void OscillatorStage::renderOscillators (int n, Steadiness steady) noexcept
{
    if (canRenderSteady (steady.osc1, steady.osc2, steady.sub))
    {
        renderSteady (n);
        return;
    }

    auto& o1 = getOscillator (osc1);
    auto& o2 = getOscillator (osc2);
    auto& sub = getOscillator (subOsc);
    const auto step = bank.reciprocalSampleRate;
    const bool steady1 = steady.osc1;
    const bool steady2 = steady.osc2;
    const bool steadySub = steady.sub;

    auto write = [] (Oscillator& osc, int i)
    {
        switch (osc.waveform)
        {
            case saw:   osc.output[i] = osc.outputGain * osc.sawValue; break;
            case sine:  osc.output[i] = osc.outputGain * osc.sineValue; break;
            // The difference of two saws is a pulse, because their slopes cancel. For a width of
            // 0.3 it is 2 × 0.3 = 0.6 while the phase is above the width and 0.6 − 2 = −1.4 below
            // it, which averages to zero.
            case pulse: osc.output[i] = osc.outputGain * (osc.shiftedSawValue - osc.sawValue); break;
            default:    break;
        }
    };

    for (int i = 0; i < n; ++i)
    {
        // The sub's previous sample: this voice's own, kept from its last block at i = 0,
        // because the shared sub block may hold another voice's signal by then.
        const auto fmInput = i == 0 ? bank.previousSubSample : sub.output[i - 1];

        if (! steady1)
            applyFrequency (o1, osc1, 0.0f, i);
        if (! steady2)
            applyFrequency (o2, osc2, fmInput, i);
        if (! steadySub)
            applyFrequency (sub, subOsc, 0.0f, i);

        renderPlain (o1, i, false);
        renderPlain (sub, i, false);

        // Comes before oscillator 1's phase moves on, so that both oscillators are computed for
        // the same instant.
        if (bank.sync)
            renderSynced (o2, o1, i);
        else
            renderPlain (o2, i, true);

        o1.phase += o1.frequency * step;

        if (o1.phase > 1.0f)
        {
            o1.phase -= std::floor (o1.phase);

            // renderSynced() never writes the slave's own phase. This copy keeps it near the
            // master's, so oscillator 2 carries on from there if sync is switched off.
            if (bank.sync)
                o2.phase = o1.phase;
        }

        sub.phase = wrapDown (sub.phase + sub.frequency * step);

        write (o1, i);
        write (sub, i);
        write (o2, i);
    }
}

// Prepares the block and either books it in the shared saw renderer or finishes it here. A result
// of −1 means there is nothing left to do; any other result is a lane that must be rendered and
// then passed to finishLane().
int OscillatorStage::planLane (int numSamples, DSP::SawOscillatorLanes& lanes) noexcept
{
    jassert (numSamples == lanes.getNumSamples());

    if (numSamples <= 0 || ! hasBlocks())
        return -1;

    const auto n = std::min (numSamples, maxBlockSize);
    const auto steady = prepareBlock();
    const auto isSaw = [] (const Oscillator& osc) { return osc.waveform == saw; };
    // Lanes hold saws only and share one length, so a block cut to maxBlockSize cannot join them.
    const int lane = canRenderSteady (steady.osc1, steady.osc2, steady.sub) && isSaw (getOscillator (osc1))
                     && isSaw (getOscillator (osc2)) && isSaw (getOscillator (subOsc)) && n == numSamples
                         ? lanes.addLane() : -1;

    if (lane < 0)
    {
        // Uses the steadiness already found, as prepareBlock() has set the frequencies for this
        // block.
        renderOscillators (n, steady);
        mixBlock (n);
        return -1;
    }

    for (int index = 0; index < DSP::SawOscillatorLanes::numOscillators; ++index)
    {
        const auto& osc = getOscillator (index);
        lanes.setOscillator (lane, index, { osc.phase, osc.frequency * bank.reciprocalSampleRate, osc.outputGain, osc.sawValue });
    }

    return lane;
}

// Completes a block that planLane() booked, once the lanes have been rendered. The end phases and
// saw values come back first so the next block continues from them; mixing waits until all three
// outputs have been copied.
void OscillatorStage::finishLane (const DSP::SawOscillatorLanes& lanes, int lane) noexcept
{
    for (int index = 0; index < DSP::SawOscillatorLanes::numOscillators; ++index)
    {
        auto& osc = getOscillator (index);
        const auto state = lanes.getOscillator (lane, index);
        osc.phase = state.phase;
        osc.sawValue = state.sawValue;
        lanes.getOutput (lane, index, osc.output);
    }

    mixBlock (lanes.getNumSamples());
}

void OscillatorStage::mixBlock (int n) noexcept
{
    const auto& sub = getOscillator (subOsc);
    const auto& o1 = getOscillator (osc1);
    const auto& o2 = getOscillator (osc2);
    // Needs at least one sample, which process() and planLane() ensure by returning early.
    bank.previousSubSample = sub.output[n - 1];

    if (noiseTable != nullptr)
    {
        // The position steps by one and wraps to 0: the block is at most a few runs of the table.
        for (int done = 0; done < n;)
        {
            // noisePosition is the entry read last, so reading resumes one further on. In a table
            // of 65536 with position 65533 and n = 5, the first run copies entries 65534 and
            // 65535, the second copies 0 to 2, and the position ends at 2.
            const int start = noisePosition + 1 < tableSize ? noisePosition + 1 : 0;
            const int run = std::min (n - done, tableSize - start);
            korvane::dsp::copySamples (noiseOutput + done, noiseTable + start, run);
            noisePosition = start + run - 1;
            done += run;
        }

        // The table is far larger than the cache and sixteen voices read it at different
        // places, a few lines each per block: fetch this voice's next lines ahead.
       #if defined(__GNUC__)
        for (int ahead = 1; ahead <= n + 16; ahead += 16)
            __builtin_prefetch (noiseTable + (noisePosition + ahead) % tableSize);
       #endif
    }

    // Both gains are read once per block, so a change takes effect at the next block boundary.
    const auto b = getMixBalance();
    const auto g = getNoiseGain();

    // A linear crossfade of the main oscillators, with sub and noise added on top: b = 0.25 gives
    // 0.75 of oscillator 1 and 0.25 of oscillator 2. The sum is not limited and can exceed 1.
    for (int i = 0; i < n; ++i)
        mixOutput[i] = (1.0f - b) * o1.output[i] + b * o2.output[i] + sub.output[i] * subLevel + g * noiseOutput[i];
}

} // namespace Dunmoor::Stages

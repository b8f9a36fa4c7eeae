/*
 * Feeds parameters, modulation, tuning and detune into the voice's oscillator core. Parameter
 * handlers and the pitch setters write the core's fields and then refresh its pitch words, while
 * deferPitchTerms does the same for a voice that is not rendering. Changes of the tuning reference
 * and of the vintage amount arrive through listeners, which only store a value or raise a flag;
 * renderOscillators picks these up before it renders, so the core's pitch state is not changed
 * from the listener's side.
 */
#include "tarnex/stages/KV_GeneratorStage.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/stages/PitchUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnex
{

namespace
{
    // In semitones, for a vintage value of 1; updateDetune turns it into pitch units.
    constexpr double vintageDetune = -1.8650970458984375;

    // Pulse-width modulation at full depth, in units of the width (0.5 is the square).
    constexpr float pwmLfoWidthPerUnit = 0.25f;
    constexpr float pwmEnvelopeDepthDivisor = 2.222f;

    // Pitch modulation at full depth, in pitch units per unit of the source.
    constexpr float unitsPerOctave = Tarnex::Pitch::unitsPerOctave;
    constexpr float lfoPitchUnits = unitsPerOctave;
    constexpr float envelopePitchUnits = 7.5f * unitsPerOctave;
    constexpr float sampleHoldPitchUnits = unitsPerOctave;
}

KV_GeneratorStage::KV_GeneratorStage (juce::AudioProcessorValueTreeState* state, std::shared_ptr<juce::ValueTree> settingsTree,
                                      float rate, korvane::ohm::mppi::TimeUnit& unit, VintageMod& vintageRecord)
    : Tarnex_XModdedProcessor (state, rate, unit), settings (std::move (settingsTree)), vintage (vintageRecord)
{
    namespace ID = Tarnex::ParameterIDs;

    core.osc1Detune = 0;
    core.updateOscillator1Pitch();
    core.pulseWidthMod = 0.0f;
    core.lfoMode = false;
    core.updateOscillator1Pitch();
    // Twelve semitones of 5461 units make 65532, an octave down to within 4 units of 65536.
    core.subOffset = -12 * GeneratorStage::semitoneUnits;
    core.updateOscillator2Pitch();
    core.pitchMod = 0;
    core.updateOscillator1Pitch();
    core.updateOscillator2Pitch();

    initialiseXModParameter (pulseWidth, [this] (float v)
    {
        core.pulseWidthBase = static_cast<float> (0.5 - static_cast<double> (v));
        // Only the lower limit here: a width of 0 stays the exact square until modulated.
        core.requestPulseWidth (std::max (static_cast<double> (core.pulseWidthBase), 0.01));
    }, ID::VCO1PulseWidth);
    // Only a depth of 0 acts here: it clears the modulation, which would otherwise stay at its
    // last value.
    initialiseXModParameter (pwmDepth, [this] (float v) { if (v == 0.0f) core.pulseWidthMod = 0.0f; }, ID::VCO1PwmDepth);
    initialiseXModParameter (pwmLfoDepth, [this] (float v) { core.pwmLfoDepth = v * pwmLfoWidthPerUnit; }, ID::PwmLfoDepth);
    // The sign is turned round: a depth of 1 is stored as about -0.45.
    initialiseXModParameter (pwmEnvDepth, [this] (float v) { core.pwmEnvDepth = -(v / pwmEnvelopeDepthDivisor); },
                             ID::PwmEnvDepth);
    // The value itself is not used; the change only makes setPitchDepths restore the full-depth
    // factors and void the remembered terms.
    initialiseXModParameter (fmEnvDepth, [this] (float) { setPitchDepths(); }, ID::VCO1FmEnvDepth);
    initialiseXModParameter (vcoEnvDepth, [this] (float v) { setPitchDepths(); core.vcoEnvDepth = v; }, ID::VCOEnvDepth);
    initialiseParameter (noiseType, [this] (float v) { core.noise.selectColour (v == 0.0f ? NoiseGen::pink : NoiseGen::white); }, ID::NoiseType);
    initialiseParameter (lfoMode, [this] (float v) { core.lfoMode = v != 0.0f; core.updateOscillator1Pitch(); }, ID::VCOLfoMode);

    // Looked up once: the detune reads it on the audio thread.
    if (state != nullptr)
        unisonHost = state->getParameter (ID::Unison);

    // The destructor has to take this listener off again, since the shared tree can outlive this
    // object and would then call into a destroyed one.
    if (settings != nullptr)
        settings->addListener (this);
}

KV_GeneratorStage::~KV_GeneratorStage()
{
    if (settings != nullptr)
        settings->removeListener (this);
}

void KV_GeneratorStage::setPitchDepths() noexcept
{
    // NaN is equal to nothing, not even itself, so the remembered terms cannot match the next ones
    // by comparison.
    deferredTerms.lfo = std::numeric_limits<float>::quiet_NaN();

    lfoPitchDepth = lfoPitchUnits;
    envPitchDepth = envelopePitchUnits;
    shPitchDepth = sampleHoldPitchUnits;
    pitchUpdateCountdown = -1;
}

void KV_GeneratorStage::setSampleRate (float rate)
{
    sampleRate = rate;
    core.setSampleRate (rate);

    for (auto* binding : parameters)
        binding->setSampleRate (rate);
}

void KV_GeneratorStage::setScratchBuffer (float* scratch)
{
    Tarnex_XModdedProcessor::setScratchBuffer (scratch);
    core.setScratchBuffer (scratch);
}

void KV_GeneratorStage::setNotePitch (float value) noexcept
{
    // The copy keeps the fraction that the cast to whole pitch units cuts off.
    notePitchCopy = value;
    core.notePitch = static_cast<int> (value);
    core.updateOscillator1Pitch();
    core.updateOscillator2Pitch();
}

int KV_GeneratorStage::pitchModulationFor (float lfoTerm, float envelopeTerm, float sampleHoldTerm) const noexcept
{
    const double sum = static_cast<double> (lfoTerm) * lfoPitchDepth + static_cast<double> (envelopeTerm) * envPitchDepth
                     + static_cast<double> (sampleHoldTerm) * shPitchDepth;
    // The limits lie within the range of int, so the cast is defined for any finite sum; an
    // infinite or NaN sum counts as no modulation. An LFO term of 0.5 alone gives half an octave
    // of units.
    return std::isfinite (sum) ? static_cast<int> (std::clamp (sum, -2.0e9, 2.0e9)) : 0;
}

// The immediate form: both oscillators take the new pitch within the call, where deferPitchTerms
// only leaves the words waiting.
void KV_GeneratorStage::setPitchModulation (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept
{
    core.pitchMod = pitchModulationFor (lfoTerm, envelopeTerm, sampleHoldTerm);
    core.updateOscillator1Pitch();
    core.updateOscillator2Pitch();
}

void KV_GeneratorStage::deferPitchTerms (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept
{
    // Stored before the early return below, so the record matches the latest call even when the
    // modulation does not change.
    deferredTerms = { lfoTerm, envelopeTerm, sampleHoldTerm };
    const int modulation = pitchModulationFor (lfoTerm, envelopeTerm, sampleHoldTerm);

    // Other terms may give the same modulation.
    if (modulation == core.pitchMod && core.deferralStands())
        return;

    // Also reached with an unchanged modulation when an update, a render or a new sample rate has
    // ended the last deferral, because another input of the pitch words may have changed since.
    core.pitchMod = modulation;
    core.deferPitchUpdates();
}

void KV_GeneratorStage::setGlobalPitch (int units) noexcept
{
    core.globalPitch = units;
    core.updateOscillator1Pitch();
}

void KV_GeneratorStage::applyPulseWidth() noexcept
{
    // Modulated widths stop just short of the square: 0.5 + 0.2 becomes 0.499, and 0.1 - 0.3
    // becomes 0.01.
    const double width = std::max (std::min (static_cast<double> (core.pulseWidthBase) + core.pulseWidthMod, 0.499), 0.01);
    core.requestPulseWidth (width);
    core.applyPendingPulseWidth();
}

void KV_GeneratorStage::applyHandedOverSettings() noexcept
{
    // Reading and clearing the flag in one step means that a reference handed over during this
    // block raises it again and is taken at the next render.
    if (referenceHandedOver.exchange (false))
    {
        core.setReference (handedOverReference.load());
        // The rate is unchanged; the call recomputes the Nyquist words and both pitches, which
        // depend on the reference.
        core.setSampleRate (core.sampleRate);
    }

    if (vintageHandedOver.exchange (false))
        updateDetune (0.0, 0.0f);
}

void KV_GeneratorStage::renderOscillators (int n) noexcept
{
    applyHandedOverSettings();
    core.render (n);
}

void KV_GeneratorStage::setTuningReference (int hertz) noexcept
{
    if (hertz <= 0)
        return;

    // The value goes in before the flag, so whoever sees the flag raised finds this reference or a
    // newer one.
    handedOverReference.store (static_cast<float> (hertz));
    referenceHandedOver.store (true);
}

// The first argument is ignored. The semitone detune counts only while the unison parameter is
// exactly 1; otherwise the vintage part stands alone.
void KV_GeneratorStage::updateDetune (double, float detuneSemitones) noexcept
{
    const double v = vintage.getValue();
    double units = vintageDetune * v * GeneratorStage::semitoneUnits;

    if (unisonHost != nullptr && unisonHost->getValue() == 1.0f)
        units = (vintageDetune * v + detuneSemitones) * GeneratorStage::semitoneUnits;

    // Rounds to the nearest unit for negative values too, where a plain cast would cut towards 0:
    // a vintage value of 1 gives about -10185.3 units and so -10185.
    core.osc1Detune = static_cast<int> (std::floor (units + 0.5));
    core.updateOscillator1Pitch();
}

void KV_GeneratorStage::valueChanged (korvane::Value<float>& value)
{
    // Only raises the flag; updateDetune reads the vintage value itself when the next render calls
    // it.
    if (value.getName() == juce::Identifier ("Vintage"))
        vintageHandedOver.store (true);
}

void KV_GeneratorStage::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != Tarnex::IDs::globalTuning)
        return;

    // A missing, non-numeric or non-positive reference keeps the one in use.
    const auto value = tree.getProperty (property);

    // The character test lets through strings such as "+-" that are no number; the range check on
    // the converted value below has to catch those.
    if (! (value.isInt() || value.isInt64() || value.isDouble() || (value.isString() && value.toString().trim().containsOnly ("0123456789.+-"))))
        return;

    const double hertz = static_cast<double> (value);

    // The lower limit is 1 because the cast drops the fraction: 440.9 becomes 440, and 0.9 would
    // become 0.
    if (std::isfinite (hertz) && hertz >= 1.0)
        setTuningReference (static_cast<int> (hertz));
}

} // namespace Tarnex

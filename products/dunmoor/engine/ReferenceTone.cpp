/*
 * Turns two settings, an on/off state and a tuning in Hz, into a steady triangle and a reference
 * frequency for the voices. Settings changes land in valueTreePropertyChanged(), which stores them
 * in atomics; applyTuning() then derives the frequency and table step and passes the frequency on
 * to every voice. process() runs a pending tuning first and then overwrites the output from the
 * shared table.
 */
#include "dunmoor/engine/ReferenceTone.h"

#include "dunmoor/engine/Synthesiser.h"

#include <cmath>

namespace Dunmoor
{

namespace
{
const juce::Identifier stateKey ("referenceToneState");
const juce::Identifier tuningKey ("referenceToneTuning");

// The same for every instance, so the process builds it once (thread-safe on first use).
const std::vector<float>& sharedTable()
{
    static const std::vector<float> shared = []
    {
        constexpr auto twoPi = juce::MathConstants<float>::twoPi;
        constexpr auto pi = juce::MathConstants<float>::pi;
        constexpr auto scale = -2.0f / juce::MathConstants<float>::pi;

        // A triangle with a period of tableLength - 1 points, starting at 0 and rising.
        std::vector<float> table (static_cast<size_t> (ReferenceTone::tableLength));

        // At i = 0 the sine of -pi gives 0; a quarter period on, near i = 16384, the arcsine is
        // -pi/2 and the scale turns it into +1. The last entry is back at about 0.
        for (int i = 0; i < ReferenceTone::tableLength; ++i)
            table[static_cast<size_t> (i)] = scale * std::asin (std::sin (twoPi * static_cast<float> (i) / 65535.0f - pi));

        return table;
    }();

    return shared;
}
} // namespace

ReferenceTone::ReferenceTone (juce::ValueTree settingsTree)
    : settings (std::move (settingsTree)),
      table (sharedTable())
{
    settings.addListener (this);

    // A listener hears only later changes, so the values already in the tree are replayed through
    // the same handler.
    for (int i = 0; i < settings.getNumProperties(); ++i)
        valueTreePropertyChanged (settings, settings.getPropertyName (i));

    tuningUpdate.job = [this] { applyTuning(); };
    tuningUpdate.arm();
}

ReferenceTone::~ReferenceTone()
{
    settings.removeListener (this);
}

void ReferenceTone::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == stateKey)
    {
        enabled.store (static_cast<bool> (tree.getProperty (property)));
    }
    else if (property == tuningKey)
    {
        const auto hz = static_cast<float> (static_cast<double> (tree.getProperty (property)));

        // A tuning that is no positive number (a damaged state) leaves the current one.
        if (! std::isfinite (hz) || hz <= 0.0f)
            return;

        tuning.store (hz);

        if (juce::MessageManager::existsAndIsCurrentThread())
            tuningUpdate.arm();
        else
            applyTuning();
    }
}

void ReferenceTone::prepare (double newSampleRate)
{
    // The negated comparison also turns away NaN.
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;

    sampleRate = static_cast<float> (newSampleRate);
    // At 44100 Hz and 440 Hz the step is about 653.9 table points per sample.
    increment = static_cast<float> (tableLength) / sampleRate * frequency;
}

void ReferenceTone::setSynthesiser (Synthesiser* newSynthesiser) noexcept
{
    synthesiser.store (newSynthesiser);
    tuningUpdate.arm();
}

void ReferenceTone::applyTuning() noexcept
{
    frequency = tuning.load();
    increment = static_cast<float> (tableLength) / sampleRate * frequency;

    if (auto* synth = synthesiser.load())
        for (auto* voice : synth->getVoiceList())
            voice->getVoice().setReferenceFrequency (frequency);
}

void ReferenceTone::process (float* const* channels, int numChannels, int start, int numSamples) noexcept
{
    // Runs before the enabled test, so the voices get a new tuning even while the tone is off.
    tuningUpdate.runIfPending();

    if (! enabled.load() || numSamples <= 0 || start < 0)
        return;

    constexpr auto wrap = static_cast<float> (tableLength - 1);
    const auto* values = table.data();

    for (int i = 0; i < numSamples; ++i)
    {
        // The phase carries over between blocks, which keeps the tone continuous. A phase of 65300
        // plus 653.9 wraps to about 418.9, and the fraction is dropped for the lookup.
        phase = std::fmod (phase + increment, wrap);
        const auto index = juce::jlimit (0, tableLength - 1, static_cast<int> (phase));
        const auto v = values[index] * amplitude;

        for (int ch = 0; ch < numChannels; ++ch)
            if (channels[ch] != nullptr)
                channels[ch][start + i] = v;
    }
}

} // namespace Dunmoor

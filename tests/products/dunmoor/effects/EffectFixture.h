#pragma once

#include "dunmoor/parameters/Parameters.h"

#include "core/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>

namespace dunmoor_effects_test
{

/** A processor owning Dunmoor's parameter set and the three tempo units, as the plug-in does. */
class EffectHost : public juce::AudioProcessor
{
public:
    EffectHost() : parameters (&tempoUnits[0], *this, &undoManager) {}

    /** Sets a parameter in range units, as the host would (on the message thread). */
    void set (const juce::String& id, float value)
    {
        auto* p = parameters.getValueTreeState().getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float plain (const juce::String& id)
    {
        return parameters.getValueTreeState().getRawParameterValue (id)->load();
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    std::array<korvane::ohm::mppi::TimeUnit, 3> tempoUnits;
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
};

/** Runs a stage over a whole buffer the way the processor does: sub-blocks inside host blocks,
    each sub-block addressed by its start in the host block. */
template <typename Stage>
void render (Stage& stage, juce::AudioBuffer<float>& signal, int hostBlock = 512, int subBlock = 32)
{
    juce::AudioBuffer<float> host (signal.getNumChannels(), hostBlock);

    for (int pos = 0; pos < signal.getNumSamples(); pos += hostBlock)
    {
        const int n = std::min (hostBlock, signal.getNumSamples() - pos);

        for (int c = 0; c < signal.getNumChannels(); ++c)
            host.copyFrom (c, 0, signal, c, pos, n);

        for (int start = 0; start < n; start += subBlock)
            stage.process (start, std::min (subBlock, n - start), host);

        for (int c = 0; c < signal.getNumChannels(); ++c)
            signal.copyFrom (c, pos, host, c, 0, n);
    }
}

inline juce::AudioBuffer<float> impulse (int channels, int length, int channelWithImpulse = -1)
{
    juce::AudioBuffer<float> b (channels, length);
    b.clear();

    for (int c = 0; c < channels; ++c)
        if (channelWithImpulse < 0 || c == channelWithImpulse)
            b.setSample (c, 0, 1.0f);

    return b;
}

inline juce::AudioBuffer<float> noise (int channels, int length, unsigned seed, float level = 1.0f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    juce::AudioBuffer<float> b (channels, length);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, dist (random));

    return b;
}

/** Index of the first sample of channel c whose magnitude exceeds the threshold, or -1. */
inline int firstAbove (const juce::AudioBuffer<float>& b, int c, float threshold, int from = 0)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (c, i)) > threshold)
            return i;

    return -1;
}

inline double energy (const juce::AudioBuffer<float>& b, int c, int from, int to)
{
    double sum = 0.0;

    for (int i = from; i < to; ++i)
        sum += static_cast<double> (b.getSample (c, i)) * b.getSample (c, i);

    return sum;
}

} // namespace dunmoor_effects_test

#pragma once

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace dunmoor_effects_test
{

/** The effects run on the plug-in's parameter set and its three tempo units. */
using EffectHost = dunmoor_test::ParameterSetProcessor;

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

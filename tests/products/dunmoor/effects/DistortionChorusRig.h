/*
 * Joins a parameter set to one effect stage so that tests can set parameters by name and render
 * buffers in place, and supplies test signals and a level measure. A value goes from set into the
 * processor, and settle then polls the stage until it has arrived. processInBlocks polls once
 * before rendering each sub-block. Filter and ramp state lives in the stage and carries over
 * between calls, so comparable renders need a new rig.
 */
#pragma once

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/effects/ChorusStage.h"
#include "dunmoor/effects/DistortionStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace dunmoor_test
{

/** Dunmoor's parameter set and one effect stage, prepared as the processor prepares it. */
template <typename Stage>
struct EffectRig
{
    EffectRig (float rate, int blockSize) : stage (processor.parameters, rate, &processor.xmodUnit, nullptr)
    {
        prepare (rate, blockSize);
    }

    void prepare (float rate, int blockSize)
    {
        // The branch not taken is never instantiated, so a stage type needs only the preparation
        // methods of its own branch.
        if constexpr (std::is_same_v<Stage, Dunmoor::Stages::DistortionStage>)
        {
            stage.prepareToPlay (rate, blockSize);
        }
        else
        {
            stage.setSampleRate (rate);
            stage.prepareOversampling (blockSize);
        }
    }

    /** Sets a parameter as the host would and lets the value arrive, ramps included. */
    void set (const juce::String& id, float value)
    {
        processor.set (id, value);
        settle();
    }

    void settle()
    {
        // Advances the stage by 64 * 32 = 2048 samples of parameter time, about 43 ms at 48 kHz,
        // without rendering audio.
        for (int i = 0; i < 64; ++i)
            stage.processQueuedParameters (32);
    }

    /** One sub-block's rendering with the settings as they stand, on or off. */
    void process (juce::AudioBuffer<float>& buffer, int start, int numSamples)
    {
        stage.render (start, numSamples, buffer);
    }

    /** Processes buffer[from .. to) (to -1: the end) in sub-blocks of blockSize. */
    void processInBlocks (juce::AudioBuffer<float>& buffer, int blockSize, int from = 0, int to = -1)
    {
        const int end = to < 0 ? buffer.getNumSamples() : to;

        // blockSize must be positive or the loop never advances. The last sub-block is cut to what
        // remains.
        for (int start = from; start < end; start += blockSize)
        {
            const int n = std::min (blockSize, end - start);
            stage.processQueuedParameters (n);
            process (buffer, start, n);
        }
    }

    // Must stay declared before stage, whose constructor takes references into it; members are
    // built in this order and destroyed in reverse.
    ParameterSetProcessor processor;
    Stage stage;
};

using DistortionRig = EffectRig<Dunmoor::Stages::DistortionStage>;
using ChorusRig = EffectRig<Dunmoor::Stages::ChorusStage>;

/** Uniform noise in -1 .. 1 from a fixed seed. */
inline void fillNoise (juce::AudioBuffer<float>& buffer, int start, int numSamples, std::uint32_t seed)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        std::uint32_t s = seed + static_cast<std::uint32_t> (c) * 7919u;

        for (int i = start; i < start + numSamples; ++i)
        {
            s = s * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly: 0 maps to -1 and 16777215 to just under 1.
            buffer.setSample (c, i, static_cast<float> (s >> 8) / 8388608.0f - 1.0f);
        }
    }
}

inline void fillSine (juce::AudioBuffer<float>& buffer, double hz, double rate, float amplitude)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate)));
}

inline double rms (const float* data, int numSamples)
{
    double sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (data[i]) * data[i];

    // A numSamples of 0 would give NaN.
    return std::sqrt (sum / numSamples);
}

} // namespace dunmoor_test

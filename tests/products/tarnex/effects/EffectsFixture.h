#pragma once

#include "products/tarnex/parameters/LayoutFixture.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <vector>

namespace tarnex::test
{

/** Tarnex's parameter set with the voices' scratch memory, for the effect stages. */
struct EffectsFixture : LayoutFixture
{
    static constexpr int scratchFloats = 16 * 8192;

    std::vector<float> scratch = std::vector<float> (scratchFloats, 0.0f);

    /** Sets a host parameter in its own units. */
    void set (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** The value the host parameter holds, in its own units. */
    float plain (const juce::String& id) { return processor.plain (id); }
};

/** Uniform noise in -level..level on every channel of [start, start + n). */
inline void fillNoise (juce::AudioBuffer<float>& buffer, int start, int n, float level, juce::int64 seed)
{
    juce::Random random (seed);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + n; ++i)
            buffer.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
}

/** Runs a stage over the buffer in sub-blocks of at most `subBlock` samples. */
template <typename Stage>
void processInSubBlocks (Stage& stage, juce::AudioBuffer<float>& buffer, int subBlock)
{
    for (int start = 0; start < buffer.getNumSamples(); start += subBlock)
        stage.process (start, juce::jmin (subBlock, buffer.getNumSamples() - start), buffer);
}

/** True when every sample of every channel is bit for bit the same. */
inline bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;

    return true;
}

} // namespace tarnex::test

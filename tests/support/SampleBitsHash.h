#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

namespace korvane::test
{

/** FNV-1a over the bits of every sample of every channel: renders that must stay bit-exact
    are pinned by this hash. */
inline std::uint64_t sampleBitsHash (const juce::AudioBuffer<float>& buffer)
{
    std::uint64_t hash = 14695981039346656037ull;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            std::uint32_t bits = 0;
            const float x = buffer.getSample (ch, i);
            std::memcpy (&bits, &x, sizeof bits);

            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }

    return hash;
}

} // namespace korvane::test

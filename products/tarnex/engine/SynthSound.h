#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tarnex
{

/** Tarnex's only sound: every note on every channel. */
struct SynthSound final : public juce::SynthesiserSound
{
    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};

} // namespace Tarnex

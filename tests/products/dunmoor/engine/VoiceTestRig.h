#pragma once

#include "products/dunmoor/stages/OscillatorTestRig.h"

#include "dunmoor/engine/ModStreamLinker.h"
#include "dunmoor/engine/ScratchMemory.h"
#include "dunmoor/engine/SynthVoice.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>
#include <memory>
#include <vector>

namespace dunmoor_voice_test
{

namespace Ids = Dunmoor::ParameterIds;

using dunmoor_osc_test::crossingFrequency;
using dunmoor_osc_test::tables;

/** What the processor owns for its voices: parameters, tempo units, macro manager, scratch
    memory and stream linker. */
class Rig : public dunmoor_osc_test::Rig
{
public:
    std::unique_ptr<SynthVoice> makeVoice (int index, double sampleRate = 48000.0)
    {
        auto voice = std::make_unique<SynthVoice> (scratch, state(), &xmodUnit, &lfoUnit, macros, tables(), linker, index);
        voice->setCurrentPlaybackSampleRate (sampleRate);
        voice->setRetrigger (true);
        return voice;
    }

    /** One sine on oscillator 1, no sub or noise, filter open, full sustain. */
    void useCleanSine()
    {
        set (Ids::Osc1Waveform, 1.0f);
        set (Ids::OscsMixerLevel, 0.0f);
        set (Ids::SubLevel, 0.0f);
        set (Ids::NoiseLevel, 0.0f);
        set (Ids::FilterFrequency, 1.0f);
        set (Ids::FilterResonance, 0.0f);
        set (Ids::Env1Sustain, 1.0f);
    }

    Dunmoor::ScratchMemory scratch;
    Dunmoor::Xmod::ModStreamLinker linker;
};

/** Renders numSamples through renderNextBlock in sub-blocks, as the processor does. */
struct Rendered
{
    std::vector<float> left, right;
};

inline Rendered render (SynthVoice& voice, int numSamples, int subBlock = 64)
{
    Rendered out;
    out.left.reserve (static_cast<size_t> (numSamples));
    out.right.reserve (static_cast<size_t> (numSamples));
    juce::AudioBuffer<float> buffer (2, subBlock);

    for (int done = 0; done < numSamples; done += subBlock)
    {
        const auto n = std::min (subBlock, numSamples - done);
        buffer.clear();
        voice.renderNextBlock (buffer, 0, n);

        for (int i = 0; i < n; ++i)
        {
            out.left.push_back (buffer.getSample (0, i));
            out.right.push_back (buffer.getSample (1, i));
        }
    }

    return out;
}

inline std::vector<float> tail (const std::vector<float>& x, size_t from)
{
    return { x.begin() + static_cast<std::ptrdiff_t> (from), x.end() };
}

inline double rms (const std::vector<float>& x)
{
    double sum = 0.0;

    for (auto v : x)
        sum += static_cast<double> (v) * v;

    return x.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (x.size()));
}

/** The oscillators' stretched pitch for a nominal pitch (clamped to the MIDI range). */
inline double stretched (double pitch)
{
    const auto p = std::clamp (pitch, 0.0, 127.0);
    const auto d = p / 127.0 - 0.5;
    return p + 2.0 * d * d;
}

inline double frequencyOf (double pitch, double reference = 440.0)
{
    return reference * std::pow (2.0, (pitch - 69.0) / 12.0);
}

} // namespace dunmoor_voice_test

#pragma once

#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/engine/ModStreamLinker.h"
#include "dunmoor/engine/ScratchMemory.h"
#include "dunmoor/engine/SynthVoice.h"
#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/parameters/Parameters.h"
#include "support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <vector>

namespace dunmoor_voice_test
{

namespace Ids = Dunmoor::ParameterIds;

/** The tables, built once for the whole program as the synthesiser builds them. */
inline Dunmoor::DSP::Wavetables& tables()
{
    static Dunmoor::DSP::Wavetables set;
    return set;
}

/** What the processor owns for its voices: parameters, tempo units, macro manager, scratch
    memory and stream linker. */
class Rig : public korvane::test::StubProcessor
{
public:
    Rig() : parameters (&xmodUnit, *this, &undoManager), macros (parameters.getValueTreeState()) {}

    juce::AudioProcessorValueTreeState& state() { return parameters.getValueTreeState(); }

    /** Sets a parameter in range units, as the host does on the message thread. */
    void set (const juce::String& id, float value)
    {
        auto* p = state().getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    std::unique_ptr<SynthVoice> makeVoice (int index, double sampleRate = 48000.0)
    {
        auto voice = std::make_unique<SynthVoice> (scratch, state(), &xmodUnit, &lfoUnit, macros, tables(), linker, index);
        voice->clearBuffers();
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

    korvane::ohm::mppi::TimeUnit xmodUnit;
    korvane::ohm::mppi::TimeUnit lfoUnit;
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
    korvane::MacroManager macros;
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

/** Frequency from the upward zero crossings (linear interpolation between samples). */
inline double crossingFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int count = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto t = static_cast<double> (i - 1) + static_cast<double> (-x[i - 1]) / static_cast<double> (x[i] - x[i - 1]);

            if (first < 0.0)
                first = t;

            last = t;
            ++count;
        }
    }

    return count > 1 ? (count - 1) * sampleRate / (last - first) : 0.0;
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

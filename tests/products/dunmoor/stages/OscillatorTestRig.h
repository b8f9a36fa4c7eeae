#pragma once

#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/OscillatorStage.h"
#include "support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace dunmoor_osc_test
{

/** A processor owning Dunmoor's parameter set, with the two tempo units and the macro manager
    the stages are built with, and the shared tables. */
class Rig : public juce::AudioProcessor
{
public:
    Rig() : parameters (&xmodUnit, *this, &undoManager), macros (parameters.getValueTreeState()) {}

    juce::AudioProcessorValueTreeState& state() { return parameters.getValueTreeState(); }

    /** Sets a parameter in range units, as the host would on the message thread. */
    void set (const juce::String& id, float value)
    {
        auto* p = state().getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void setNormalised (const juce::String& id, float value) { state().getParameter (id)->setValueNotifyingHost (value); }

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

    korvane::ohm::mppi::TimeUnit xmodUnit;
    korvane::ohm::mppi::TimeUnit lfoUnit;
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
    korvane::MacroManager macros;
};

/** The shared tables, built once for the whole test program as the synthesiser builds them. */
inline Dunmoor::DSP::Wavetables& tables()
{
    static Dunmoor::DSP::Wavetables set;
    return set;
}

/** The ten scratch blocks of a voice's working memory. */
struct Scratch
{
    static constexpr int size = 4096;
    std::vector<std::array<float, size>> blocks = std::vector<std::array<float, size>> (10);

    float* operator[] (int index) { return blocks[static_cast<size_t> (index)].data(); }

    Dunmoor::Stages::OscillatorStage::Blocks oscillatorBlocks()
    {
        return { (*this)[2], (*this)[3], (*this)[4], (*this)[5], (*this)[6], (*this)[7], (*this)[8], (*this)[9] };
    }
};

using Osc = Dunmoor::Stages::OscillatorStage;

/** Puts all three oscillators on one pitch at once (no glide). */
inline void setPitch (Osc& stage, float pitch)
{
    for (int i = 0; i < 3; ++i)
    {
        auto& o = stage.getOscillator (i);
        o.glideTarget = o.currentPitch = pitch;
        o.glideStep = 0.0f;
        o.glideCounter = 0;
    }
}

inline float noteFrequency (float pitch) { return 440.0f * std::pow (2.0f, (pitch - 69.0f) / 12.0f); }

/** Frequency from the upward zero crossings of a signal (linear interpolation between samples). */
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

} // namespace dunmoor_osc_test

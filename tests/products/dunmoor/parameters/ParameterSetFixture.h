#pragma once

#include "dunmoor/parameters/Parameters.h"

#include "core/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace dunmoor_test
{

/** A processor owning Dunmoor's parameter set, as the plug-in does. */
class ParameterSetProcessor : public juce::AudioProcessor
{
public:
    ParameterSetProcessor() : parameters (&tempoUnit, *this, &undoManager) {}

    juce::AudioProcessorValueTreeState& state() { return parameters.getValueTreeState(); }
    juce::RangedAudioParameter* parameter (const juce::String& id) { return state().getParameter (id); }

    /** Sets a parameter in range units, as the host would. */
    void set (const juce::String& id, float value)
    {
        auto* p = parameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float plain (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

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

    korvane::ohm::mppi::TimeUnit tempoUnit;
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
};

} // namespace dunmoor_test

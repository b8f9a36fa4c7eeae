/*
 * Supplies a minimal juce::AudioProcessor so that code needing an AudioProcessorValueTreeState can
 * be tested without a real plug-in. The constructor builds the state from createLayout, and tests
 * then read values back through normalised or plain. The processing, program and state-saving
 * overrides are empty or return fixed answers.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** A processor that only owns a value-tree state of plain JUCE parameters:
    "FilterFrequency" 20-20000 Hz, "Resonance" 0-1, "Switch" (on/off) and "Pan" -1 to 1. */
class ParameterHolder : public juce::AudioProcessor
{
public:
    ParameterHolder()
        : state (*this, &undoManager, "PARAMETERS", createLayout())
    {
    }

    // Static because the constructor calls it while state is still being initialised, so it cannot
    // depend on any member.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "FilterFrequency", 1 }, "Filter Frequency",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Resonance", 1 }, "Resonance",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.3f));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Switch", 1 }, "Switch", false));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Pan", 1 }, "Pan",
                                                                 juce::NormalisableRange<float> (-1.0f, 1.0f), 0.2f));
        return layout;
    }

    // Returns the host-side 0 to 1 value, so FilterFrequency at its 1000 Hz default gives (1000 -
    // 20) / 19980, about 0.049. The id must be one from createLayout: getParameter returns null
    // for an unknown one and the result is used unchecked.
    float normalised (const juce::String& id) { return state.getParameter (id)->getValue(); }
    // Returns the value in range units, 1000 for the same default. The id must exist here too, as
    // the pointer is dereferenced directly.
    float plain (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

    const juce::String getName() const override { return "ParameterHolder"; }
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

    // Declared before state, which receives its address, so it is built first and destroyed last.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;
};

} // namespace korvane::test

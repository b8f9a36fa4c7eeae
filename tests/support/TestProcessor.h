#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** A juce::AudioProcessor that does nothing: the base for fixtures that own a value-tree state. */
class StubProcessor : public juce::AudioProcessor
{
public:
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
};

/** The smallest processor that owns a value-tree state, for parameters under test. */
class TestProcessor : public StubProcessor
{
public:
    explicit TestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                            juce::UndoManager* undo = nullptr)
        : state (*this, undo, "PARAMETERS", std::move (layout))
    {
    }

    float normalised (const juce::String& id) { return state.getParameter (id)->getValue(); }
    float plain (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

    juce::AudioProcessorValueTreeState state;
};

} // namespace korvane::test

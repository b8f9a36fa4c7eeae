#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane
{

/** A juce::AudioProcessor that never processes: something for a value-tree state to belong to
    where no audio runs (tools that read a parameter set, fixtures of tests). */
class SilentProcessor : public juce::AudioProcessor
{
public:
    explicit SilentProcessor (juce::String processorName = "Silent", const BusesProperties& buses = {})
        : juce::AudioProcessor (buses), name (std::move (processorName))
    {
    }

    const juce::String getName() const override { return name; }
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

private:
    juce::String name;
};

} // namespace korvane

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korvane::test
{

/** A built VST3 bundle loaded the way a host loads it, in this process, with a short note to
    play and the state calls a host makes. */
class HostedInstrument : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void load (const juce::String& bundle)
    {
        format.findAllTypesForFile (types, bundle);
        ASSERT_EQ (types.size(), 1) << bundle;

        juce::String error;
        instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    const juce::PluginDescription& description() const { return *types[0]; }

    /** Peak of the output while the notes start at block `onBlock` and stop at `offBlock`,
        or -1 when the output was not finite. */
    float play (std::initializer_list<int> notes, int onBlock = 0, int offBlock = 30, int numBlocks = 40)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int block = 0; block < numBlocks; ++block)
        {
            midi.clear();
            for (const int note : notes)
            {
                if (block == onBlock)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
                if (block == offBlock)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            }

            instance->processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    if (! std::isfinite (buffer.getSample (c, i)))
                        return -1.0f;
                    peak = std::max (peak, std::abs (buffer.getSample (c, i)));
                }
        }

        return peak;
    }

    float playNote (int note) { return play ({ note }); }

    juce::AudioProcessorParameter* findParameter (const juce::String& name)
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == name)
                return parameter;
        return nullptr;
    }

    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock saved;
        instance->getStateInformation (saved);
        return saved;
    }

    void restoreState (const juce::MemoryBlock& saved)
    {
        instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }

    /** What a confused host might hand over: never a state. */
    void restoreJunk()
    {
        const char junk[] = "definitely not a state";
        instance->setStateInformation (junk, static_cast<int> (sizeof (junk)));
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

} // namespace korvane::test

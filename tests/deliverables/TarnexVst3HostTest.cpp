#include "support/ScopedDataRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/** The built Tarnex bundle, loaded as a host loads it. */
class TarnexVst3HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        format.findAllTypesForFile (types, TARNEX_VST3_BUNDLE);
        ASSERT_EQ (types.size(), 1) << TARNEX_VST3_BUNDLE;

        juce::String error;
        instance = format.createInstanceFromDescription (*types[0], 48000.0, 256, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->setRateAndBufferSizeDetails (48000.0, 256);
        instance->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    /** Peak of a short chord, or -1 when the output was not finite. */
    float playChord()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int block = 0; block < 60; ++block)
        {
            midi.clear();
            if (block == 1)
                for (const int note : { 48, 52, 55 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
            if (block == 40)
                for (const int note : { 48, 52, 55 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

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

    korvane::test::ScopedDataRoot dataRoot;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (TarnexVst3HostTest, DescribesItselfWithItsParameters)
{
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "Tarnex");
    EXPECT_EQ (description.manufacturerName, "Korvane");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    // The VST3 wrapper adds its bypass switch and the MIDI controllers it maps to parameters.
    int own = 0;
    for (auto* parameter : instance->getParameters())
        if (parameter != instance->getBypassParameter() && ! parameter->getName (100).startsWith ("MIDI CC "))
            ++own;

    EXPECT_EQ (own, 628);
}

TEST_F (TarnexVst3HostTest, PlaysAndRestoresItsState)
{
    const auto peak = playChord();
    EXPECT_GT (peak, 1.0e-3f);
    EXPECT_LT (peak, 8.0f);

    juce::AudioProcessorParameter* parameter = nullptr;
    for (auto* p : instance->getParameters())
        if (p->getName (100) == "VCF Cutoff")
            parameter = p;
    ASSERT_NE (parameter, nullptr);

    const auto original = parameter->getValue();
    // A change the chord still sounds through: the filter stays well open.
    const auto changed = original > 0.5f ? original - 0.2f : original + 0.2f;
    parameter->setValueNotifyingHost (changed);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 8u);

    parameter->setValueNotifyingHost (original);
    instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-3f);

    const char junk[] = "definitely not a state";
    instance->setStateInformation (junk, static_cast<int> (sizeof (junk)));
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-3f);
    EXPECT_GT (playChord(), 1.0e-3f);
}

} // namespace

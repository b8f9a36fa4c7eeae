#include "products/velotone/TinyLibrary.h"

#include "support/ScopedDataRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The bundle runs in this process, so it finds the tiny library below the test's data root.
class VelotoneVst3HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        velotone_test::writeTinyLibrary (velotone_test::libraryFolder());
        format.findAllTypesForFile (types, VELOTONE_VST3_BUNDLE);
        ASSERT_EQ (types.size(), 1) << VELOTONE_VST3_BUNDLE;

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

    /** Peak of a short note, or -1 when the output was not finite. */
    float playNote()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            midi.clear();
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.9f), 0);
            if (block == 30)
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 0);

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

    juce::AudioProcessorParameter* findParameter (const juce::String& name)
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == name)
                return parameter;
        return nullptr;
    }

    korvane::test::ScopedDataRoot dataRoot;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (VelotoneVst3HostTest, DescribesItselfAsAKorvaneInstrument)
{
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "Velotone");
    EXPECT_EQ (description.manufacturerName, "Korvane");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_NE (findParameter ("Layer Balance"), nullptr);
}

TEST_F (VelotoneVst3HostTest, PlaysTheFactoryFluteAndRoundTripsItsState)
{
    const auto peak = playNote();
    EXPECT_GT (peak, 1.0e-2f);
    EXPECT_LT (peak, 4.0f);

    auto* gain = findParameter ("Master Gain");
    ASSERT_NE (gain, nullptr);
    const auto original = gain->getValue();
    gain->setValueNotifyingHost (0.2f);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    gain->setValueNotifyingHost (original);
    instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (gain->getValue(), 0.2f, 1.0e-4f);

    const char junk[] = "definitely not a state";
    instance->setStateInformation (junk, static_cast<int> (sizeof (junk)));
    EXPECT_NEAR (gain->getValue(), 0.2f, 1.0e-4f);
    EXPECT_GT (playNote(), 1.0e-3f);
}

} // namespace

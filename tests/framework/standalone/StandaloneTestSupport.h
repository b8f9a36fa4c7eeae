#pragma once

#include "TestAudioDevice.h"
#include "core/parameters/SilentProcessor.h"
#include "standalone/StandaloneOptions.h"
#include "support/ScopedDataRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** A resizable editor with limits and a fixed aspect ratio of 2:1. */
class TestEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int initialWidth = 800, initialHeight = 400;

    /** The size editors made from now on open at; 0 means the initial size with the 2:1 ratio
        and limits, anything else that size with neither. */
    static inline juce::Point<int> freeSize;

    explicit TestEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setResizable (true, false);

        if (freeSize.isOrigin())
        {
            setResizeLimits (400, 200, 1600, 800);
            getConstrainer()->setFixedAspectRatio (2.0);
            setSize (initialWidth, initialHeight);
        }
        else
        {
            setResizeLimits (100, 100, 4000, 4000);
            setSize (freeSize.x, freeSize.y);
        }
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }

    static inline int made = 0;
    const int serial = ++made; // addresses are reused, serials are not
};

/** A processor with one stereo output and no input, like the products' instruments; its
    state is one number behind a four-byte tag, and it takes only such states. */
class StandaloneTestProcessor : public SilentProcessor
{
public:
    static constexpr juce::uint32 stateTag = 0x54534554; // "TEST"

    StandaloneTestProcessor()
        : SilentProcessor ("Test", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
    }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new TestEditor (*this); }

    void getStateInformation (juce::MemoryBlock& destination) override
    {
        destination.reset();
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) stateTag);
        out.writeInt (value);
    }

    void setStateInformation (const void* data, int size) override
    {
        if (isState (data, size))
            value = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    }

    static bool isState (const void* data, int size)
    {
        return size == 8 && juce::ByteOrder::littleEndianInt (data) == stateTag;
    }

    int value = 0;
    static inline int made = 0;
    const int serial = ++made;
};

/** Options for the processor above on the test device type. */
inline StandaloneOptions makeTestOptions (juce::String name = "StandaloneTest")
{
    StandaloneOptions options;
    options.applicationName = std::move (name);
    options.applicationVersion = "0.0.1";
    options.createProcessor = [] { return new StandaloneTestProcessor(); };
    options.acceptsState = StandaloneTestProcessor::isState;
    options.addDeviceTypes = [] (juce::AudioDeviceManager& manager)
    {
        manager.addAudioDeviceType (std::make_unique<TestAudioDeviceType>());
    };
    return options;
}

} // namespace korvane::test

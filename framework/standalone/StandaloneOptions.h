#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace korvane
{

/** What a product tells the standalone host about itself. */
struct StandaloneOptions
{
    juce::String applicationName;    ///< also the settings file's name and the window title
    juce::String applicationVersion;

    /** Makes a new processor, owned by the caller (a product's createPluginFilter). */
    std::function<juce::AudioProcessor*()> createProcessor;

    /** True when the bytes are a state the processor takes; unset: any bytes at all. */
    std::function<bool (const void* data, int sizeInBytes)> acceptsState;

    /** Adds the device types the device manager offers; unset: the platform's own (ALSA and,
        where a server runs, JACK). Tests put a device type without hardware here. */
    std::function<void (juce::AudioDeviceManager&)> addDeviceTypes;

    /** Device blocks longer than the buffer size the device announced are cut to that size;
        false hands the processor every block whole, as the device delivers it. */
    bool splitDeviceBlocks = true;
};

} // namespace korvane

#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The sample-rate and buffer-size choices the device settings offer: every rate the device
    lists (id = the rate in whole hertz), and only buffer sizes of 64 samples or more (smaller
    ones starve the sample engine's voices of time on most machines). A box whose device runs
    at a value that is not listed shows no selection. Message thread. */
struct DeviceSettingsChoices
{
    static constexpr int smallestBufferSize = 64;
    static constexpr double rateWhenUnknown = 48000.0;

    struct Item
    {
        int id;
        juce::String text;
    };

    static juce::Array<Item> sampleRateItems (const juce::Array<double>& rates);
    static juce::Array<Item> bufferSizeItems (const juce::Array<int>& sizes, double currentSampleRate);

    /** The item to select for the device's current value; 0 (none) when it is not offered. */
    static int selectedSampleRateId (const juce::Array<Item>& items, double currentSampleRate);
    static int selectedBufferSizeId (const juce::Array<Item>& items, int currentBufferSize);

    /** Refills the buffer-size and sample-rate boxes of the device settings inside `root` for
        the device, keeping each box's own change handler; without a device nothing changes. */
    static void applyTo (juce::Component& root, juce::AudioIODevice* device);

    /** The device settings' box whose label reads the text ("Sample rate:", "Audio buffer
        size:"), or null. */
    static juce::ComboBox* findBoxLabelled (juce::Component& root, const juce::String& labelText);
};

#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The body of the standalone program's "Audio/MIDI Settings" dialog: JUCE's device selector
    (device type, devices, channels, sample rate, buffer size, MIDI inputs and, when asked,
    the MIDI output), with an "Active MIDI channel" row below it. The selector acts on the
    device manager at once; the channel row only holds a choice, which its owner reads.

    No Bluetooth MIDI pairing is offered. Message thread. */
class KV_AudioDeviceSelectorComponent : public juce::Component,
                                        private juce::ChangeListener,
                                        private juce::ComponentListener,
                                        private juce::Timer
{
public:
    static constexpr int itemHeight = 24;

    /** The channel row's item ids: 1 is every channel, 2 ... 17 are channels 1 to 16. */
    enum ChannelItem
    {
        allChannelsItem = 1,
        firstChannelItem = 2,
        lastChannelItem = 17
    };

    /** A processor channel (0 = all, 1 ... 16) as an item id, and back; out-of-range values
        mean every channel. */
    static int itemIdForChannel (int midiChannel) noexcept;
    static int channelForItemId (int itemId) noexcept;

    KV_AudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager, int minInputChannels, int maxInputChannels,
                                     int minOutputChannels, int maxOutputChannels, bool showMidiInputOptions,
                                     bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                                     bool hideAdvancedOptionsWithButton);
    ~KV_AudioDeviceSelectorComponent() override;

    int getItemHeight() const noexcept { return itemHeight; }

    /** JUCE's part of the dialog, above the channel row. */
    juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }

    /** Lays the rows out and sets this component's height to what they need. */
    void resized() override;

    juce::AudioDeviceManager& deviceManager;

    /** "ALL" (id 1) and "1" ... "16" (ids 2 ... 17); starts at "ALL". The owner sets its
        selection and its onChange. */
    juce::ComboBox midiChannelSelector;
    juce::Label midiChannelLabel;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void timerCallback() override;
    void refreshDeviceChoices();
    void placeChannelRow();
    static juce::Array<juce::MidiDeviceInfo> listMidiDevices();

    juce::AudioDeviceSelectorComponent deviceSelector;
    juce::Array<juce::MidiDeviceInfo> knownMidiDevices;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_AudioDeviceSelectorComponent)
};

#pragma once

#include "velotone/settings/KV_AudioDeviceSelectorComponent.h"

#include "gui/plugin/StandaloneHook.h"

#include <functional>

/** The content of the "Audio/MIDI Settings" dialog: the device selector with its channel row
    in a scrolling viewport and, only when the holder's input could feed back into its
    output, the "Feedback Loop:" label with the "Mute audio input" toggle bound to the holder's
    mute value. Message thread. */
class StandaloneSettingsComponent : public juce::Component
{
public:
    static constexpr int dialogWidth = 500, dialogHeight = 400;

    /** Gets the channel row's item id (1 = all channels, 2 ... 17 = channels 1 to 16) each
        time the user changes it. */
    using ChannelCallback = std::function<void (int itemId)>;

    StandaloneSettingsComponent (korvane::gui::StandaloneHolder& owner, juce::AudioDeviceManager& deviceManager,
                                 int maxInputChannels, int maxOutputChannels);

    /** Opens the dialog asynchronously for the holder (offering the channel counts of its
        processor's main buses, or of its first channel layout), with the channel row at midiChannel
        (0 = all, 1 ... 16): the selection is made with an asynchronous notification, and
        each change of this dialog's row calls this dialog's callback. Returns the dialog's
        channel row, which lives as long as the dialog. */
    static juce::Component::SafePointer<juce::ComboBox> launchDialog (korvane::gui::StandaloneHolder& holder, int midiChannel,
                                                                      ChannelCallback channelChosen);

    KV_AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }
    juce::ComboBox& getMidiChannelSelector() noexcept { return deviceSelector.midiChannelSelector; }
    juce::ToggleButton& getMuteInputToggle() noexcept { return muteInput; }
    juce::Label& getFeedbackLabel() noexcept { return feedbackLabel; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    korvane::gui::StandaloneHolder& owner;
    KV_AudioDeviceSelectorComponent deviceSelector;
    juce::Label feedbackLabel { "Feedback Loop:", "Feedback Loop:" };
    juce::ToggleButton muteInput { "Mute audio input" };
    juce::Viewport viewport { "audioDeviceViewport" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneSettingsComponent)
};

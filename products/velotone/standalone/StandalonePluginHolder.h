#pragma once

#include "velotone/settings/StandaloneSettingsComponent.h"

#include "standalone/StandalonePluginHolder.h"

/** Velotone's plug-in holder: the framework's, handing the processor every device block whole
    as the device delivers it, and opening the "Audio/MIDI Settings" dialog with the channel
    choice the editor supplies and applies. Its state-file dialogues are not offered: the
    program keeps its state in the settings file only. Message thread, as the framework's. */
class StandalonePluginHolder final : public korvane::StandalonePluginHolder
{
public:
    using SettingsComponent = StandaloneSettingsComponent;
    using ChannelCallback = SettingsComponent::ChannelCallback;

    StandalonePluginHolder (const korvane::StandaloneOptions& productOptions, juce::PropertySet* settingsToUse,
                            const juce::String& preferredDefaultDeviceName = {}, juce::Array<ChannelLayout> channelLayouts = {});
    /** An open dialog goes first: it works on this holder's device manager. */
    ~StandalonePluginHolder() override;

    /** Opens the dialog asynchronously and returns at once. The channel row starts at
        midiChannel (0 = all, 1 ... 16); an empty callback makes the row change nothing. */
    void showAudioSettingsDialog (int midiChannel, ChannelCallback channelChosen);

    /** The dialog for this holder's own processor: its row shows the processor's channel and
        a choice is stored in it. */
    void showAudioSettingsDialogForProcessor();

    /** Closes an open dialog first: its channel callback may write to the processor. */
    void deleteProcessor() override;

    /** The channel row of the dialog opened last, while that dialog is open. */
    juce::Component::SafePointer<juce::ComboBox> midiChannelBox;
};

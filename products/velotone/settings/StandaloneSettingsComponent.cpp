/*
 * Builds the content of the settings dialog and launches it in a window. launchDialog() creates
 * the component, sets and wires its channel row, then hands ownership to the asynchronously
 * launched window and returns only a weak reference to the row. The holder's feedback-risk answer
 * decides both whether the mute row is added and how much space resized() leaves for it.
 */
#include "velotone/settings/StandaloneSettingsComponent.h"

#include "gui/plugin/AudioMidiSettingsWindow.h"

StandaloneSettingsComponent::StandaloneSettingsComponent (korvane::gui::StandaloneHolder& holder, juce::AudioDeviceManager& manager,
                                                          int maxInputs, int maxOutputs)
    : owner (holder),
      deviceSelector (manager, 0, maxInputs, 0, maxOutputs, true,
                      owner.getProcessor() != nullptr && owner.getProcessor()->producesMidi(), true, false)
{
    setOpaque (true);

    muteInput.setClickingTogglesState (true);
    // Shares the holder's value instead of copying it, so a change on either side shows on the
    // other without a listener.
    muteInput.getToggleStateValue().referTo (owner.getMuteInputValue());

    addAndMakeVisible (deviceSelector);

    if (owner.hasFeedbackRisk())
    {
        addAndMakeVisible (muteInput);
        addAndMakeVisible (feedbackLabel);
        feedbackLabel.attachToComponent (&muteInput, true);
    }

    // The selector is a member, so false keeps the viewport from deleting it.
    viewport.setViewedComponent (&deviceSelector, false);
    addAndMakeVisible (viewport);
}

juce::Component::SafePointer<juce::ComboBox> StandaloneSettingsComponent::launchDialog (
    korvane::gui::StandaloneHolder& holder, int midiChannel, ChannelCallback channelChosen)
{
    const auto [inputs, outputs] = korvane::gui::AudioMidiSettingsWindow::findMaximumChannels (holder);
    auto content = std::make_unique<StandaloneSettingsComponent> (holder, holder.getDeviceManager(), inputs, outputs);
    content->setSize (dialogWidth, dialogHeight);

    // Each dialog's row reports to the callback it was opened with: a second dialog for
    // another processor must not take over the first one's choices.
    auto& box = content->getMidiChannelSelector();
    // The notification arrives from the message loop, after onChange is set below, so the callback
    // also hears the starting choice: channel 5 selects id 6 and reports 6. Channel 0 maps to id
    // 1, which is already selected, and reports nothing.
    box.setSelectedId (KV_AudioDeviceSelectorComponent::itemIdForChannel (midiChannel), juce::sendNotificationAsync);
    box.onChange = [&box, callback = std::move (channelChosen)]
    {
        if (callback)
            callback (box.getSelectedId());
    };

    juce::Component::SafePointer<juce::ComboBox> row (&box);

    juce::DialogWindow::LaunchOptions launch;
    launch.dialogTitle = TRANS ("Audio/MIDI Settings");
    launch.dialogBackgroundColour = content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    launch.content.setOwned (content.release());
    launch.escapeKeyTriggersCloseButton = true;
    launch.useNativeTitleBar = true;
    launch.resizable = true;
    launch.useBottomRightCornerResizer = false;
    launch.componentToCentreAround = nullptr;
    launch.launchAsync();

    return row;
}

void StandaloneSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void StandaloneSettingsComponent::resized()
{
    const auto h = deviceSelector.getItemHeight();
    const auto width = getWidth(), height = getHeight();
    auto top = 0;

    if (owner.hasFeedbackRisk())
    {
        muteInput.setBounds ((int) (width * 0.35f), h >> 1, (int) (width * 0.6f), h);
        // With h = 24 the toggle ends at 12 + 24 = 36, and top is 24 + 12 = 36. The nested limits
        // keep top within the height: at 30 it is 24 + 6 = 30, leaving the viewport 0 rather than
        // a negative height.
        top = juce::jmin (height, h) + juce::jmin (height - juce::jmin (height, h), h >> 1);
    }

    // The viewport keeps what it shows at its own top, so it starts below the toggle.
    viewport.setBounds (0, top, width, height - top);
    // Needs the viewport's new bounds. The height is only a starting value, as the selector
    // resizes itself to its rows.
    deviceSelector.setBounds (0, 0, viewport.getMaximumVisibleWidth(), viewport.getMaximumVisibleHeight());
}

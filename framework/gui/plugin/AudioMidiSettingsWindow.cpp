/*
 * Lays out JUCE's device selector above a bottom row that holds the feedback warning and the mute
 * switch. The feedback risk is read once, in the constructor, and the visibility set there decides
 * in resized whether the row gets bounds. The channel limits come from the caller, for whom
 * findMaximumChannels can work them out from the holder.
 */
#include "gui/plugin/AudioMidiSettingsWindow.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
inline namespace core_forms
{

AudioDeviceSelectorComponent::AudioDeviceSelectorComponent (juce::AudioDeviceManager& manager, int maxInputs, int maxOutputs)
    : juce::AudioDeviceSelectorComponent (manager, 0, maxInputs, 0, maxOutputs, true, false, true, false)
{
    setItemHeight (26);
}

std::pair<int, int> AudioMidiSettingsWindow::findMaximumChannels (StandaloneHolder& holder)
{
    int inputs = 0, outputs = 0;
    const auto layouts = holder.getChannelLayouts();

    if (! layouts.isEmpty())
    {
        inputs = juce::jmax (0, layouts.getReference (0).getMainInputChannels());
        outputs = juce::jmax (0, layouts.getReference (0).getMainOutputChannels());
    }

    if (auto* processor = holder.getProcessor())
    {
        // Each direction is replaced separately: a layout of 1 in and 2 out with a processor that
        // has just a stereo output bus gives { 1, 2 }.
        if (auto* bus = processor->getBus (true, 0))
            inputs = juce::jmax (0, bus->getDefaultLayout().size());

        if (auto* bus = processor->getBus (false, 0))
            outputs = juce::jmax (0, bus->getDefaultLayout().size());
    }

    return { inputs, outputs };
}

AudioMidiSettingsWindow::AudioMidiSettingsWindow (StandaloneHolder& holder, juce::AudioDeviceManager& deviceManager,
                                                  int maximumInputs, int maximumOutputs, ResourceLookup resources)
    : maxInputs (maximumInputs), maxOutputs (maximumOutputs), selector (deviceManager, maximumInputs, maximumOutputs)
{
    logo = loadImage (resources, "KVlogowhiteorangedot_png");
    addAndMakeVisible (selector);

    const auto risk = holder.hasFeedbackRisk();
    feedbackLabel.setFont (GlobalLookAndFeel::getTextFont (16.0f, true));
    feedbackLabel.setJustificationType (juce::Justification::centredRight);
    // The toggle shares the holder's Value, so a change on either side shows on the other with no
    // listener here.
    muteInput.getToggleStateValue().referTo (holder.getMuteInputValue());
    addChildComponent (feedbackLabel);
    addChildComponent (muteInput);
    feedbackLabel.setVisible (risk);
    muteInput.setVisible (risk);
}

void AudioMidiSettingsWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::background));

    // The 160 by 56 corner less 12 on each side leaves 136 by 32 for the logo.
    if (logo.isValid())
        g.drawImage (logo, getLocalBounds().removeFromBottom (56).removeFromRight (160).reduced (12).toFloat(), juce::RectanglePlacement::centred);
}

void AudioMidiSettingsWindow::resized()
{
    auto area = getLocalBounds().reduced (16);
    // The row is taken off even when nothing is shown in it, so the selector's size does not
    // depend on the risk. In a window 500 wide, 468 remain: the label gets 156 and the switch 220.
    auto bottom = area.removeFromBottom (36);

    if (muteInput.isVisible())
    {
        feedbackLabel.setBounds (bottom.removeFromLeft (juce::jmin (200, bottom.getWidth() / 3)));
        muteInput.setBounds (bottom.removeFromLeft (juce::jmin (220, bottom.getWidth())));
    }

    selector.setBounds (area);
}

} // namespace core_forms
} // namespace korvane::gui

/*
 * Connects the settings dialog to the processor and ends that connection before either side goes
 * away. A weak reference to the channel row is the only link kept to the dialog: it leads to the
 * enclosing window and becomes null once the dialog is deleted.
 */
#include "velotone/standalone/StandalonePluginHolder.h"

#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

namespace
{
// Takes a copy, so the caller's options stay as they were, and runs before the base constructor
// receives them.
korvane::StandaloneOptions withWholeDeviceBlocks (korvane::StandaloneOptions productOptions)
{
    productOptions.splitDeviceBlocks = false;
    return productOptions;
}
} // namespace

StandalonePluginHolder::StandalonePluginHolder (const korvane::StandaloneOptions& productOptions, juce::PropertySet* settingsToUse,
                                                const juce::String& preferredDefaultDeviceName,
                                                juce::Array<ChannelLayout> layouts)
    : korvane::StandalonePluginHolder (withWholeDeviceBlocks (productOptions), settingsToUse, preferredDefaultDeviceName,
                                       std::move (layouts))
{
}

StandalonePluginHolder::~StandalonePluginHolder()
{
    // Deletes the window at once, since a close left to the message loop would come after the base
    // has been destroyed.
    if (auto* box = midiChannelBox.getComponent())
        delete box->findParentComponentOfClass<juce::DialogWindow>();
}

void StandalonePluginHolder::showAudioSettingsDialog (int midiChannel, ChannelCallback channelChosen)
{
    midiChannelBox = SettingsComponent::launchDialog (*this, midiChannel, std::move (channelChosen));
}

void StandalonePluginHolder::showAudioSettingsDialogForProcessor()
{
    auto* velotone = dynamic_cast<VelotoneProLEAudioProcessor*> (getProcessor());

    if (velotone == nullptr)
    {
        showAudioSettingsDialog (0, {});
        return;
    }

    // The callback gets an item id, not a channel: channel 3 arrives as 4. The captured pointer is
    // valid only until deleteProcessor() clears onChange.
    showAudioSettingsDialog (velotone->midiChannel.load(), [velotone] (int itemId)
    {
        VelotoneProLEAudioProcessorEditor::storeMidiChannel (*velotone, itemId);
    });
}

void StandalonePluginHolder::deleteProcessor()
{
    if (auto* box = midiChannelBox.getComponent())
    {
        // exitModalState() lets the window live until the message loop deletes it, so a pending
        // change could otherwise still reach the deleted processor.
        box->onChange = nullptr;

        if (auto* dialog = box->findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (0);
    }

    korvane::StandalonePluginHolder::deleteProcessor();
}

/*
 * Stacks the settings dialogue above an optional audio and MIDI part. The device part is created
 * only when the standalone hook yields a holder, and its presence then decides both the window's
 * height and the split in resized.
 */
#include "gui/plugin/PluginSettingsWindow.h"

namespace korvane::gui
{
inline namespace core_forms
{

PluginSettingsWindow::PluginSettingsWindow (std::shared_ptr<juce::ValueTree> settings,
                                            std::vector<PluginSettingsComponent::Setting> settingList,
                                            juce::AudioProcessor& processor, ResourceLookup resources)
    : dialogue (std::move (settings), std::move (settingList), processor, resources)
{
    addAndMakeVisible (dialogue);

    if (auto* holder = StandaloneHook::findHolder (processor))
    {
        const auto [inputs, outputs] = AudioMidiSettingsWindow::findMaximumChannels (*holder);
        deviceSettings = std::make_unique<AudioMidiSettingsWindow> (*holder, holder->getDeviceManager(), inputs, outputs, resources);
        addAndMakeVisible (*deviceSettings);
    }

    // Setting the size calls resized, so this comes after both parts exist.
    setSize (600, deviceSettings != nullptr ? 1100 : 700);
}

void PluginSettingsWindow::resized()
{
    auto area = getLocalBounds();

    // Of 1100 pixels the device part takes 400, leaving the dialogue the same 700 it has alone.
    if (deviceSettings != nullptr)
        deviceSettings->setBounds (area.removeFromBottom (area.getHeight() * 4 / 11));

    dialogue.setBounds (area);
}

} // namespace core_forms
} // namespace korvane::gui

#pragma once

#include "gui/family/CoreForms.h"
#include "gui/plugin/AudioMidiSettingsWindow.h"
#include "gui/plugin/PluginSettingsDialogue.h"

namespace korvane::gui
{
inline namespace core_forms
{

/** The content of the settings window: the product's settings and, only in the standalone
    program (found through the standalone hook), the audio and MIDI device part below them.
    Message thread. */
class PluginSettingsWindow : public juce::Component
{
public:
    PluginSettingsWindow (std::shared_ptr<juce::ValueTree> settings, std::vector<PluginSettingsComponent::Setting> settingList,
                          juce::AudioProcessor& processor, ResourceLookup resources = {});

    PluginSettingsDialogue& getDialogue() noexcept { return dialogue; }

    /** The device part; null outside the standalone program. */
    AudioMidiSettingsWindow* getDeviceSettings() noexcept { return deviceSettings.get(); }

    void resized() override;

private:
    PluginSettingsDialogue dialogue;
    std::unique_ptr<AudioMidiSettingsWindow> deviceSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettingsWindow)
};

} // namespace core_forms
} // namespace korvane::gui

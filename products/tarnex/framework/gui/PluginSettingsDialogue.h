#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/plugin/PluginSettingsComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** Tarnex's settings dialogue: a title line ("Tarnex (VST3) - v1.0.1"), one labelled drop-down
    per setting and a "Manual" button. A drop-down shows the stored index (none when the stored
    index is outside its options) and writes the chosen index as an int under its key. Message
    thread. */
class PluginSettingsDialogue : public juce::Component,
                               private juce::ValueTree::Listener
{
public:
    PluginSettingsDialogue (std::shared_ptr<juce::ValueTree> settings, std::vector<PluginSettingsComponent::Setting> list,
                            juce::AudioProcessor& processor, const juce::String& version);
    ~PluginSettingsDialogue() override;

    int getNumSettings() const noexcept { return (int) rows.size(); }
    juce::ComboBox* getComboBox (const juce::Identifier& key) const;
    juce::Label& getTitleLabel() noexcept { return title; }
    juce::TextButton& getManualButton() noexcept { return manualButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Row
    {
        PluginSettingsComponent::Setting setting;
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::ComboBox> box;
    };

    void showStored (Row& row);
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    std::shared_ptr<juce::ValueTree> settings;
    std::vector<Row> rows;
    juce::Label title;
    juce::TextButton manualButton { "Manual" };

    JUCE_DECLARE_NON_COPYABLE (PluginSettingsDialogue)
};

} // namespace tarnex_forms
} // namespace korvane::gui

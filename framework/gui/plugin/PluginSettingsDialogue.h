#pragma once

#include "gui/family/CoreForms.h"
#include "gui/plugin/PluginSettingsComponent.h"
#include "gui/plugin/ProductVersion.h"
#include "gui/shared/Resources.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

namespace korvane::gui
{
inline namespace core_forms
{

/** The settings dialogue's content: a title line ("Dunmoor (VST3) - v1.0.1"), one labelled
    drop-down per setting and a "Manual" button.

    A drop-down shows the stored index; an index outside its options (an old or edited
    settings file) shows no choice, and nothing is written until the user picks one. A choice
    is stored as an int under the setting's key. The two modifier settings
    ("macroAmountAdjustmentModifier", "steppedVcoTuneModifier") never end equal: choosing the
    other's modifier moves the other one to the next free modifier. Message thread. */
class PluginSettingsDialogue : public juce::Component,
                               private juce::ValueTree::Listener
{
public:
    static inline const juce::Identifier macroModifierKey { "macroAmountAdjustmentModifier" };
    static inline const juce::Identifier tuneModifierKey { "steppedVcoTuneModifier" };

    PluginSettingsDialogue (std::shared_ptr<juce::ValueTree> settings, std::vector<PluginSettingsComponent::Setting> settingList,
                            juce::AudioProcessor& processor, ResourceLookup resources = {});
    ~PluginSettingsDialogue() override;

    /** "<product> (<wrapper>) - v<version>". */
    static juce::String makeTitle (juce::AudioProcessor& processor);

    /** What "Manual" opens: a web address in the web browser, or a local file shown in the
        file explorer. Until one is given the button is disabled. */
    void setManualLocation (const juce::URL& location);

    int getNumSettings() const noexcept { return (int) rows.size(); }
    juce::ComboBox* getComboBox (const juce::Identifier& key) const;
    juce::Label& getTitleLabel() noexcept { return title; }
    juce::TextButton& getManualButton() noexcept { return manualButton; }

    /** The drop-down's choice as the user would make it (index from 0). */
    void choose (const juce::Identifier& key, int index);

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
    void chosen (Row& row);
    void keepModifiersApart (const juce::Identifier& changedKey);
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    std::shared_ptr<juce::ValueTree> settings;
    std::vector<Row> rows;
    juce::Label title;
    juce::TextButton manualButton { "Manual" };
    juce::Image logo;
    std::optional<juce::URL> manualLocation; // emplaced: juce::URL's assignment trips UBSan on an empty body
    bool writing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettingsDialogue)
};

} // namespace core_forms
} // namespace korvane::gui

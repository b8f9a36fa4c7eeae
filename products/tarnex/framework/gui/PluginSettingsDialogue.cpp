/*
 * Builds one label and drop-down per setting and ties each drop-down to a property of the shared
 * settings tree. A choice is written to the tree, and a property change from any source comes back
 * through the listener to showStored, which updates the box silently so the two directions cannot
 * loop. With a null tree the boxes still appear, but nothing is stored.
 */
#include "tarnex/framework/gui/PluginSettingsDialogue.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

PluginSettingsDialogue::PluginSettingsDialogue (std::shared_ptr<juce::ValueTree> settingsTree,
                                                std::vector<PluginSettingsComponent::Setting> list,
                                                juce::AudioProcessor& processor, const juce::String& version)
    : settings (std::move (settingsTree))
{
    const auto wrapper = juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType);
    title.setText (processor.getName() + " (" + wrapper + ") - v" + version, juce::dontSendNotification);
    title.setFont (juce::Font (22.0f, juce::Font::bold));
    addAndMakeVisible (title);

    for (auto& setting : list)
    {
        Row row { std::move (setting), std::make_unique<juce::Label>(), std::make_unique<juce::ComboBox>() };
        row.label->setText (row.setting.label, juce::dontSendNotification);
        // Item IDs start at 1 because a ComboBox uses ID 0 for no selection; index 0 therefore has
        // ID 1.
        row.box->addItemList (row.setting.options, 1);
        addAndMakeVisible (*row.label);
        addAndMakeVisible (*row.box);
        rows.push_back (std::move (row));
    }

    for (auto& row : rows)
    {
        showStored (row);
        // Captures the key by value and the box by its heap address, neither of which depends on
        // where the Row sits in the vector.
        row.box->onChange = [this, key = row.setting.key, box = row.box.get()]
        {
            // An index of -1 means nothing is selected and is not stored. The null undo manager
            // keeps settings out of the undo history.
            if (settings != nullptr && box->getSelectedItemIndex() >= 0)
                settings->setProperty (key, box->getSelectedItemIndex(), nullptr);
        };
    }

    // No manual ships with the plug-in yet.
    manualButton.setEnabled (false);
    addAndMakeVisible (manualButton);

    if (settings != nullptr)
        settings->addListener (this);
}

PluginSettingsDialogue::~PluginSettingsDialogue()
{
    // The tree is shared and may outlive the dialogue, so the listener has to be removed.
    if (settings != nullptr)
        settings->removeListener (this);
}

juce::ComboBox* PluginSettingsDialogue::getComboBox (const juce::Identifier& key) const
{
    for (auto& row : rows)
        if (row.setting.key == key)
            return row.box.get();

    return nullptr;
}

void PluginSettingsDialogue::showStored (Row& row)
{
    const auto stored = settings != nullptr ? settings->getProperty (row.setting.key) : juce::var();
    // A missing property would convert to 0 and select the first option, so it is mapped to -1
    // instead.
    const auto index = stored.isVoid() ? -1 : static_cast<int> (stored);

    // With three options, 0 to 2 select an item, while -1 or 3 clears the box.
    if (juce::isPositiveAndBelow (index, row.setting.options.size()))
        row.box->setSelectedItemIndex (index, juce::dontSendNotification);
    else
        row.box->setSelectedId (0, juce::dontSendNotification);
}

void PluginSettingsDialogue::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    for (auto& row : rows)
        if (row.setting.key == property)
            showStored (row);
}

void PluginSettingsDialogue::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void PluginSettingsDialogue::resized()
{
    auto area = getLocalBounds().reduced (20);
    title.setBounds (area.removeFromTop (40));
    area.removeFromTop (10);
    manualButton.setBounds (area.removeFromBottom (36).withSizeKeepingCentre (140, 36));

    for (auto& row : rows)
    {
        // Each row takes 64 pixels: 28 for the label, 30 for the box and 6 left over as the gap to
        // the next row.
        auto line = area.removeFromTop (64);
        row.label->setBounds (line.removeFromTop (28));
        row.box->setBounds (line.removeFromTop (30));
    }
}

} // namespace tarnex_forms
} // namespace korvane::gui

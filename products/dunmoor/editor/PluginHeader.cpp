/*
 * Adds two buttons to the base header and ties each to a boolean property in a settings tree. A
 * click flips the stored property through toggle(); valueTreePropertyChanged() then sets the
 * button's state and tooltip from the stored value, so a change from elsewhere, such as an undo,
 * shows in the same way. resized() fits both buttons into the area the base layout leaves free.
 */
#include "dunmoor/editor/PluginHeader.h"

#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/resources/ResourceLookup.h"

namespace Dunmoor::Components
{
namespace
{
    std::unique_ptr<korvane::gui::DrawableButton> makeToggle (const korvane::gui::ResourceLookup& resources, const char* off, const char* on)
    {
        const auto offIcon = resources (off), onIcon = resources (on);
        const auto colour = juce::Colour (PluginHeader::iconColour);
        auto button = std::make_unique<korvane::gui::DrawableButton> (offIcon.data, offIcon.size, colour, onIcon.data, onIcon.size, colour);
        button->setClickingTogglesState (true);
        return button;
    }
} // namespace

PluginHeader::PluginHeader (juce::AudioProcessorValueTreeState& parameterState)
    : Base (parameterState, Dunmoor::getResourceLookup())
{
    extendButton = makeToggle (resources, "expand_svg", "retract_svg");
    viewButton = makeToggle (resources, "sequencer_svg", "keyboardsquare_svg");
    extendButton->setComponentID ("ExtendView");
    viewButton->setComponentID ("KeySeqView");
    extendButton->setTooltip ("Extend");
    viewButton->setTooltip ("Sequencer");
    extendButton->onClick = [this] { toggle (globalSettings, SettingsIds::extendedMode); };
    viewButton->onClick = [this] { toggle (perInstanceSettings, SettingsIds::keySeqView); };
    addAndMakeVisible (*extendButton);
    addAndMakeVisible (*viewButton);
}

void PluginHeader::toggle (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (! tree.isValid())
        return;

    // A new transaction makes each click an undo step of its own instead of joining it to the edit
    // before.
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();

    // A property not yet stored reads as false, so the first toggle stores true.
    tree.setProperty (property, ! static_cast<bool> (tree.getProperty (property)), state.undoManager);
}

void PluginHeader::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    Base::valueTreePropertyChanged (tree, property);

    // ValueTree's == asks whether both refer to the same node, so a property of this name in
    // another tree is passed over.
    if (property == SettingsIds::extendedMode && tree == globalSettings)
    {
        const auto extended = static_cast<bool> (tree.getProperty (property));
        // With a notification the button would run onClick and flip the property straight back.
        extendButton->setToggleState (extended, juce::dontSendNotification);
        extendButton->setTooltip (extended ? "Collapse" : "Extend");
    }
    else if (property == SettingsIds::keySeqView && tree == perInstanceSettings)
    {
        const auto sequencer = static_cast<bool> (tree.getProperty (property));
        viewButton->setToggleState (sequencer, juce::dontSendNotification);
        viewButton->setTooltip (sequencer ? "Keyboard" : "Sequencer");
    }
}

void PluginHeader::resized()
{
    Base::resized();

    auto free = getFreeArea();
    const auto padding = getButtonPadding();
    free.removeFromLeft (juce::jmin (free.getWidth(), padding + 10));
    const auto side = juce::roundToInt (0.8 * getHeight());

    for (auto* button : { extendButton.get(), viewButton.get() })
    {
        // Slots are cut from the right, so the extend button is outermost. At height 100 a slot is
        // 80 wide, and padding of 5 leaves a button 70 wide.
        auto slot = free.removeFromRight (juce::jmin (side, free.getWidth()));
        button->setBounds (slot.getX() + padding, free.getY(), juce::jmax (0, slot.getWidth() - 2 * padding), free.getHeight());
    }
}

} // namespace Dunmoor::Components

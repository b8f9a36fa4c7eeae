/*
 * Shows an on/off state that lives elsewhere, in a host parameter or in a value tree property.
 * With a parameter, the attachment handles clicks and updates. With a tree, clicked() writes the
 * property and valueTreePropertyChanged() follows writes made by others. Both routes end in
 * buttonStateChanged(), which reports real changes only.
 */
#include "dunmoor/widgets/ToggleButton.h"

namespace Dunmoor::Components
{

ToggleButton::ToggleButton (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState,
                            const juce::String& imageName, int buttonIndex, bool isRadio)
    : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      state (&parameterState), index (buttonIndex), radio (isRadio),
      strip (this, imageName, 2, false)
{
    // With JUCE's own toggling off, getToggleState() still gives the state from before the click
    // when the click handlers run, and they rely on that.
    setClickingTogglesState (false);
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    bind (paramID);
}

ToggleButton::ToggleButton (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState,
                            const juce::String& imageName)
    : ToggleButton (paramID, parameterState, imageName, 1, false)
{
}

ToggleButton::ToggleButton (const juce::Identifier& treeKey, juce::ValueTree* valueTree, const juce::String& imageName,
                            int buttonIndex, bool isRadio)
    : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      key (treeKey), tree (valueTree), index (buttonIndex), radio (isRadio),
      strip (this, imageName, 2, false)
{
    setClickingTogglesState (false);
    setSize (strip.getFrameWidth(), strip.getFrameHeight());

    if (tree != nullptr)
        tree->addListener (this);
}

ToggleButton::~ToggleButton()
{
    // The tree is not owned and is used again here, so it must outlive the button.
    if (tree != nullptr)
        tree->removeListener (this);

    attachment.reset();
}

void ToggleButton::bind (const juce::String& paramID)
{
    auto* parameter = state != nullptr ? state->getParameter (paramID) : nullptr;

    if (parameter == nullptr)
        return;

    // The old attachment must go before the new one is built: the new one's initial update sends a
    // click notification, which the old one would take for a user click and write to its own
    // parameter.
    attachment.reset();
    attachment = std::make_unique<Attachments::ToggleButtonAttachment> (*this, *parameter, state->undoManager, index, radio);
    setName (paramID);
}

void ToggleButton::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getLocalBounds().toFloat());

    if (isLearning())
        drawMidiLearnOverlay (g, getLocalBounds().toFloat(), (float) getHeight());
}

void ToggleButton::resized()
{
    strip.setBounds (getLocalBounds());
}

void ToggleButton::clicked()
{
    // Parameter-bound buttons have a null key and stop here, leaving the click to the attachment.
    if (key.isNull() || tree == nullptr)
        return;

    // A radio button with index 2 always writes 2 and stays on when clicked again; a plain one
    // writes 1 when it was off and 0 when it was on.
    const bool newState = radio ? true : ! getToggleState();
    const int newValue = radio ? index : (newState ? 1 : 0);

    setToggleState (newState, juce::dontSendNotification);
    tree->setPropertyExcludingListener (this, key, newValue, nullptr);
}

void ToggleButton::buttonStateChanged()
{
    // JUCE calls this for every state change, notified or not: the one place that sees them all.
    if (getToggleState() != reportedState)
    {
        reportedState = getToggleState();

        if (onToggleStateChanged)
            onToggleStateChanged (reportedState);
    }
}

void ToggleButton::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // A value tree also passes on changes made in its children, so the sender is compared as well
    // as the property.
    if (key.isNull() || property != key || tree == nullptr || changed != *tree)
        return;

    setToggleState ((int) changed[key] == index, juce::dontSendNotification);
}

void ToggleButton::setMidiCCManager (korvane::MidiCCManager& manager)
{
    if (attachment != nullptr)
        MidiMappable_GUI_Base::setMidiCCManager (manager);
}

} // namespace Dunmoor::Components

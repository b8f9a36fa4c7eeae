/*
 * Carries values both ways between a button and a parameter. Setting the button from the parameter
 * sends a click notification that comes back to buttonClicked(), so ignoreCallbacks is raised
 * meanwhile to keep it from being written back.
 */
#include "dunmoor/widgets/ToggleButtonAttachment.h"

namespace Dunmoor::Attachments
{

ToggleButtonAttachment::ToggleButtonAttachment (juce::Button& b, juce::RangedAudioParameter& parameter,
                                                juce::UndoManager* undoManager, int buttonIndex, bool isRadio)
    : button (b),
      attachment (parameter, [this] (float v) { parameterChanged (v); }, undoManager),
      index (buttonIndex),
      radio (isRadio)
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ToggleButtonAttachment::~ToggleButtonAttachment()
{
    button.removeListener (this);
}

void ToggleButtonAttachment::parameterChanged (float value)
{
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    button.setToggleState ((int) value == index, juce::sendNotificationSync);
}

void ToggleButtonAttachment::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks)
        return;

    // The toggle state read here is still the old one, so a plain button that is off writes 1 and
    // one that is on writes 0.
    const auto newValue = radio ? (float) index : (button.getToggleState() ? 0.0f : 1.0f);
    attachment.setValueAsCompleteGesture (newValue);
}

} // namespace Dunmoor::Attachments

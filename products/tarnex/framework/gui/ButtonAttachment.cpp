/*
 * Keeps a button and a host parameter in step in both directions. Parameter changes arrive through
 * the attachment in setValue, clicks leave through buttonClicked, and ignoreCallbacks keeps the
 * first from setting off the second.
 */
#include "tarnex/framework/gui/ButtonAttachment.h"

#include "gui/shared/ParameterLock.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

ButtonAttachment::ButtonAttachment (juce::RangedAudioParameter* boundParameter, juce::Button& boundButton,
                                    juce::UndoManager* undo, bool)
    : button (boundButton),
      attachment (*boundParameter, [this] (float value) { setValue (value); }, undo),
      parameter (boundParameter)
{
    jassert (parameter != nullptr);
    button.setName (parameter->getParameterID());
    button.setToggleState (isOn(), juce::dontSendNotification);
    button.addListener (this);
}

ButtonAttachment::~ButtonAttachment()
{
    // The button is held by reference and has to outlive this object.
    button.removeListener (this);
}

// On a linear 0..10 range a click's 1 is 0.1 normalised, which would read as off without the
// conversion.
bool ButtonAttachment::isOn() const
{
    // The plain value, as the parameter attachment delivers it: a click's 1 reads as on for
    // any range.
    return parameter->convertFrom0to1 (parameter->getValue()) >= 0.5f;
}

void ButtonAttachment::setValue (float value)
{
    if (! enabled || isLockedParameter (*parameter))
        return;

    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    button.setToggleState (value >= 0.5f, juce::dontSendNotification);
}

void ButtonAttachment::refresh()
{
    button.setToggleState (isOn(), juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks || ! enabled)
        return;

    // Sent as a complete gesture, so the host sees one begin, change and end per click.
    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

} // namespace tarnex_forms
} // namespace korvane::gui

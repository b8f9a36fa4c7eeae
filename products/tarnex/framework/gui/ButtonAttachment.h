#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** Binds a toggling button to a host parameter through a juce::ParameterAttachment.

    The button is renamed after the parameter's ID and is on while the parameter's plain value
    is 0.5 or more. A click sets the parameter's plain value to 1 (on) or 0 (off) as one gesture on
    the undo manager, whatever the parameter's range. Changes of a locked parameter leave the
    button as it is. Message thread. */
class ButtonAttachment : private juce::Button::Listener
{
public:
    /** The last argument is accepted for the callers' sake and not used. */
    ButtonAttachment (juce::RangedAudioParameter* parameter, juce::Button& button, juce::UndoManager* undoManager,
                      bool unused = false);
    ~ButtonAttachment() override;

    /** Shows the parameter's state, notifying the button's listeners at once. */
    virtual void refresh();

    juce::RangedAudioParameter& getParameter() const noexcept { return *parameter; }

protected:
    /** The parameter changed to value (in its own range). */
    virtual void setValue (float value);

private:
    bool isOn() const;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    juce::Button& button;
    juce::ParameterAttachment attachment;
    juce::RangedAudioParameter* parameter;
    bool ignoreCallbacks = false;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE (ButtonAttachment)
};

} // namespace tarnex_forms
} // namespace korvane::gui

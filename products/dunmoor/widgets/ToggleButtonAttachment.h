#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Dunmoor::Attachments
{

/** Joins a toggle to one value of a parameter: the toggle is on exactly while the parameter
    holds `index`. A click sets `index` (radio) or inverts the parameter (0 / 1), as one
    gesture. Radio toggles with indices 0, 1, 2 ... on one choice parameter form a group.
    Message thread. */
class ToggleButtonAttachment : private juce::Button::Listener
{
public:
    ToggleButtonAttachment (juce::Button& button, juce::RangedAudioParameter& parameter,
                            juce::UndoManager* undoManager, int index, bool radio);
    ~ToggleButtonAttachment() override;

private:
    void parameterChanged (float value);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;
    int index = 1;
    bool radio = false;

    JUCE_DECLARE_NON_COPYABLE (ToggleButtonAttachment)
};

} // namespace Dunmoor::Attachments

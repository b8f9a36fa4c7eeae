#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The audition note of the browser's bottom bar, MIDI notes 36 to 108 shown by name ("C3"
    for 60). A vertical drag picks the note; Ctrl-click and double-click return to 60.
    Message thread. */
class MidiNoteSlider : public juce::Slider
{
public:
    static constexpr int lowestNote = 36;
    static constexpr int highestNote = 108;
    static constexpr int defaultNote = 60;

    MidiNoteSlider();

    /** The name of a note of the range: "C1" for 36, "Eb1", "Bb6", "C7" for 108; empty
        outside it. */
    static juce::String noteName (int note);

    juce::String getTextFromValue (double value) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiNoteSlider)
};

} // namespace tarnex_forms
} // namespace korvane::gui

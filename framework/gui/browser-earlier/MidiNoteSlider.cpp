/*
 * Keeps a whole MIDI note as a slider value, turns it into a name for display and leaves the
 * drawing to the browser look-and-feel.
 */
#include "gui/browser-earlier/MidiNoteSlider.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

MidiNoteSlider::MidiNoteSlider()
{
    setSliderStyle (juce::Slider::LinearBarVertical);
    // The range comes before the value, because setValue clamps to the range in force.
    setRange (lowestNote, highestNote, 1.0);
    setNumDecimalPlacesToDisplay (0);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);
    setValue (defaultNote, juce::dontSendNotification);
}

juce::String MidiNoteSlider::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

    if (note < lowestNote || note > highestNote)
        return {};

    // Note 63 gives index 27: 27 % 12 = 3 is Eb and 27 / 12 + 1 = 3, so Eb3. This holds only while
    // lowestNote is a C.
    const auto index = note - lowestNote;
    return juce::String (names[index % 12]) + juce::String (index / 12 + 1);
}

juce::String MidiNoteSlider::getTextFromValue (double value)
{
    return noteName (static_cast<int> (value));
}

void MidiNoteSlider::mouseDown (const juce::MouseEvent& event)
{
    // Returning before the base class sees the press keeps a reset from also starting a drag.
    if (event.mods.isCtrlDown())
    {
        setValue (defaultNote, juce::sendNotificationAsync);
        return;
    }

    juce::Slider::mouseDown (event);
}

void MidiNoteSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (defaultNote, juce::sendNotificationAsync);
}

void MidiNoteSlider::paint (juce::Graphics& g)
{
    if (auto* browserLook = findBrowserLookAndFeel (*this))
        browserLook->drawMidiNoteSlider (g, *this);
}

} // namespace tarnex_forms
} // namespace korvane::gui

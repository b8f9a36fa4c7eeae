/*
 * Mouse and computer keys become note-ons and note-offs in the shared keyboard state, while a
 * timer reads that state back and repaints the keys that changed. Notes played from elsewhere
 * therefore show as well. keysPressed and mouseDownNote record what this component itself holds,
 * and releaseHeldNotes() ends exactly those notes. Anything that changes how a held note would be
 * released has to call it first.
 */
#include "gui/forms/MidiKeyboardComponent.h"

namespace korvane::gui
{
inline namespace core_forms
{

MidiKeyboardComponent::MidiKeyboardComponent (korvane::MidiKeyboardState& keyboardState, Orientation keyboardOrientation)
    : juce::KeyboardComponentBase (keyboardOrientation), state (keyboardState)
{
    int offset = 0;

    // The 17 characters climb in semitones: "a" is 0, "k" is 12 and ";" is 16. Both arrays grow
    // together and share an index.
    for (char c : juce::String ("awsedftgyhujkolp;"))
    {
        keyPresses.add (juce::KeyPress (c, 0, 0));
        keyPressNotes.add (offset++);
    }

    setWantsKeyboardFocus (true);
    startTimerHz (20);
}

MidiKeyboardComponent::~MidiKeyboardComponent()
{
    stopTimer();
    // The state lives on without this component, so a note still held would never get its
    // note-off.
    releaseHeldNotes();
}

void MidiKeyboardComponent::setVelocity (float newVelocity, bool useMousePosition)
{
    velocity = juce::jlimit (0.0f, 1.0f, newVelocity);
    useMousePositionForVelocity = useMousePosition;
}

void MidiKeyboardComponent::setMidiChannel (int newChannel)
{
    newChannel = juce::jlimit (1, 16, newChannel);

    if (newChannel == midiChannel)
        return;

    // Note-offs go to midiChannel, so they must be sent before it changes.
    releaseHeldNotes();
    midiChannel = newChannel;
}

void MidiKeyboardComponent::setKeyPressBaseOctave (int octave)
{
    // Once the octave has changed, letting go of a key would work out a different note and leave
    // the old one on.
    releaseHeldNotes();
    keyMappingOctave = juce::jlimit (0, 10, octave);
}

void MidiKeyboardComponent::releaseHeldNotes()
{
    // The exchange reads and clears the flag in one step, so a repeated call sends nothing twice.
    for (int note = 0; note < 128; ++note)
        if (std::exchange (keysPressed[(size_t) note], false))
            state.noteOff (midiChannel, note, 0.0f);

    if (mouseDownNote >= 0)
        state.noteOff (midiChannel, std::exchange (mouseDownNote, -1), 0.0f);
}

void MidiKeyboardComponent::repaintNote (int note)
{
    // A note of -1, meaning no key, falls below the range and is ignored.
    if (getRangeStart() <= note && note <= getRangeEnd())
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

void MidiKeyboardComponent::updateNoteUnderMouse (juce::Point<float> position, bool isDown)
{
    const auto info = getNoteAndVelocityAtPosition (position);
    const auto newNote = info.note;
    // A position velocity of 0.5 with a set velocity of 0.8 plays at 0.4.
    const auto eventVelocity = useMousePositionForVelocity ? info.velocity * velocity : velocity;

    if (newNote != noteUnderMouse)
    {
        repaintNote (noteUnderMouse);
        repaintNote (newNote);
        noteUnderMouse = newNote;
    }

    if (isDown)
    {
        // Dragging within one key does not strike it again.
        if (newNote == mouseDownNote)
            return;

        // On a slide to another key the old note ends before the new one starts; off the keys, it
        // just ends.
        if (mouseDownNote >= 0)
            state.noteOff (midiChannel, std::exchange (mouseDownNote, -1), eventVelocity);

        if (newNote >= 0)
        {
            state.noteOn (midiChannel, newNote, eventVelocity);
            mouseDownNote = newNote;
        }
    }
    else if (mouseDownNote >= 0)
    {
        state.noteOff (midiChannel, std::exchange (mouseDownNote, -1), eventVelocity);
    }
}

void MidiKeyboardComponent::mouseMove (const juce::MouseEvent& e)  { updateNoteUnderMouse (e.position, false); }
void MidiKeyboardComponent::mouseEnter (const juce::MouseEvent& e) { updateNoteUnderMouse (e.position, false); }
void MidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)  { updateNoteUnderMouse (e.position, true); }
void MidiKeyboardComponent::mouseDrag (const juce::MouseEvent& e)  { updateNoteUnderMouse (e.position, true); }
void MidiKeyboardComponent::mouseUp (const juce::MouseEvent& e)    { updateNoteUnderMouse (e.position, false); }

void MidiKeyboardComponent::mouseExit (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false);
    // Forgets the hovered key and repaints it without the highlight.
    repaintNote (std::exchange (noteUnderMouse, -1));
}

bool MidiKeyboardComponent::keyStateChanged (bool)
{
    bool used = false;

    // The callback does not say which key changed, so all are compared with their last known state
    // and just the differences are sent.
    for (int i = 0; i < keyPresses.size(); ++i)
    {
        const auto note = 12 * keyMappingOctave + keyPressNotes[i];

        // Octave 10 starts at 120, so offsets from 8 upwards pass 127 and are skipped.
        if (! juce::isPositiveAndBelow (note, 128))
            continue;

        const auto down = keyPresses.getReference (i).isCurrentlyDown();

        if (down != keysPressed[(size_t) note])
        {
            keysPressed[(size_t) note] = down;
            used = true;

            if (down)
                state.noteOn (midiChannel, note, velocity);
            else
                state.noteOff (midiChannel, note, 0.0f);
        }
    }

    return used;
}

bool MidiKeyboardComponent::keyPressed (const juce::KeyPress& key)
{
    // Claims the typed characters so they go no further; the notes themselves start in
    // keyStateChanged().
    return keyPresses.contains (key);
}

void MidiKeyboardComponent::focusLost (FocusChangeType)
{
    // Key releases no longer arrive without the focus, so held notes must end now.
    releaseHeldNotes();
}

void MidiKeyboardComponent::visibilityChanged()
{
    if (! isVisible())
        releaseHeldNotes();
}

void MidiKeyboardComponent::timerCallback()
{
    for (auto note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        // The mask has all 16 channel bits set, so a key lights whichever channel plays it.
        const auto on = state.isNoteOnForChannels (0xffff, note);

        if (drawnDown[(size_t) note] != on)
        {
            drawnDown[(size_t) note] = on;
            repaintNote (note);
        }
    }
}

} // namespace core_forms
} // namespace korvane::gui

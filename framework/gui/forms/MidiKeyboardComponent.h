#pragma once

#include "gui/family/CoreForms.h"
#include "core/midi/MidiKeyboardState.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>

namespace korvane::gui
{
inline namespace core_forms
{

/** The on-screen keyboard of a korvane::MidiKeyboardState: JUCE's keyboard layout
    (juce::KeyboardComponentBase) with mouse and computer-keyboard playing.

    Notes go to the state on the message thread. Key states are read from the state's atomics
    by a 20 Hz timer, so notes the audio thread follows light up without any call from it.
    Every note this component holds is released when it is hidden, loses focus or is
    destroyed: nothing hangs. Drawing is the subclass's. */
class MidiKeyboardComponent : public juce::KeyboardComponentBase,
                              private juce::Timer
{
public:
    MidiKeyboardComponent (korvane::MidiKeyboardState& state, Orientation keyboardOrientation = horizontalKeyboard);
    ~MidiKeyboardComponent() override;

    void setVelocity (float velocity, bool useMousePositionForVelocity);
    void setMidiChannel (int midiChannel);
    int getMidiChannel() const noexcept { return midiChannel; }

    /** Computer keys A W S E D F T G Y H U J K O L P ; play from C of this octave (0-10). */
    void setKeyPressBaseOctave (int octave);

    /** Releases every note held by the mouse or the computer keyboard. */
    void releaseHeldNotes();

    bool isKeyDrawnDown (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && drawnDown[(size_t) note]; }

    korvane::MidiKeyboardState& getState() noexcept { return state; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool keyStateChanged (bool isKeyDown) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;
    void visibilityChanged() override;

protected:
    /** The note under the mouse while hovering, or -1. */
    int getNoteUnderMouse() const noexcept { return noteUnderMouse; }

private:
    void updateNoteUnderMouse (juce::Point<float> position, bool isDown);
    void repaintNote (int note);
    void timerCallback() override;

    korvane::MidiKeyboardState& state;
    int midiChannel = 1;
    float velocity = 1.0f;
    bool useMousePositionForVelocity = true;
    int keyMappingOctave = 6;
    int noteUnderMouse = -1;
    int mouseDownNote = -1;
    juce::Array<juce::KeyPress> keyPresses;
    juce::Array<int> keyPressNotes;
    std::array<bool, 128> keysPressed {};
    std::array<bool, 128> drawnDown {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboardComponent)
};

} // namespace core_forms
} // namespace korvane::gui

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvane
{

/** The held keys' note-on messages, oldest first.

    The minimum allocation keeps removals from shrinking the storage: the stack is filled and
    emptied on the audio thread, where nothing may be freed or reallocated.
*/
using NoteStack = juce::Array<juce::MidiMessage, juce::DummyCriticalSection, 192>;

/** A voice of a SynthesiserBase.

    Beside JUCE's voice interface it takes the synthesiser's note stack and the flags that
    decide whether the next note restarts the voice or continues it legato.
*/
class SynthesiserVoiceBase : public juce::SynthesiserVoice
{
public:
    /** The synthesiser's note stack; the voice may read how many keys are held. */
    virtual void setNoteStack (NoteStack* stack) = 0;

    /** The size of the sub-blocks the voice is rendered in. */
    virtual void setSubBlockSize (int numSamples) = 0;

    /** The voice is taken over while it may still be sounding. */
    virtual void setReused (bool reused) = 0;

    /** True: the next startNote is a fresh note. False: a legato note that only moves pitch. */
    virtual void setRetrigger (bool retrigger) = 0;
};

} // namespace korvane

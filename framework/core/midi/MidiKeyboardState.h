#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

namespace korvane
{

/** Which keys are down on which MIDI channel, plus the notes played on an on-screen keyboard
    waiting to be merged into the audio thread's MIDI.

    Behaves like juce::MidiKeyboardState with its operations made virtual, except that a
    note-on for a key that is already down is not reported to the listeners again.

    The message thread plays notes with noteOn() / noteOff(); the audio thread calls
    processNextMidiBuffer() once per block. Both take the lock; the key states are atomic so
    that displays can read them without it.
*/
class MidiKeyboardState
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void handleNoteOn (MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
        virtual void handleNoteOff (MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
    };

    /** The clock stamps played notes in milliseconds; by default juce::Time's millisecond
        counter. */
    explicit MidiKeyboardState (std::function<juce::uint32()> millisecondClock = {});
    virtual ~MidiKeyboardState() = default;

    /** Plays a key (channel 1-16, velocity 0-1): queues a note-on for the next block and
        tells the listeners when the key was up. */
    virtual void noteOn (int midiChannel, int midiNoteNumber, float velocity);

    /** Releases a key that is down: queues a note-off and tells the listeners. A key that
        is not down is ignored. */
    virtual void noteOff (int midiChannel, int midiNoteNumber, float velocity);

    /** Follows one incoming message: note-ons, note-offs and all-notes-off. */
    virtual void processNextMidiEvent (const juce::MidiMessage& message);

    /** Follows every event of the buffer, then (with injectIndirectEvents) spreads the notes
        played since the last call over startSample .. startSample + numSamples - 1 in their
        order and proportion. The buffer must have room for them to avoid allocating. */
    virtual void processNextMidiBuffer (juce::MidiBuffer& buffer, int startSample, int numSamples,
                                        bool injectIndirectEvents);

    /** Clears every key and the queued notes without telling anyone. */
    void reset();

    /** Releases every key of a channel (1-16) through noteOff(), or of all channels for 0. */
    void allNotesOff (int midiChannel);

    bool isNoteOn (int midiChannel, int midiNoteNumber) const noexcept;
    bool isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

protected:
    virtual void noteOnInternal (int midiChannel, int midiNoteNumber, float velocity);
    virtual void noteOffInternal (int midiChannel, int midiNoteNumber, float velocity);

private:
    void queueEvent (const juce::MidiMessage& message);

    juce::CriticalSection lock;
    std::atomic<juce::uint16> noteStates[128];
    juce::MidiBuffer eventsToAdd;
    juce::ListenerList<Listener> listeners;
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE (MidiKeyboardState)
};

} // namespace korvane

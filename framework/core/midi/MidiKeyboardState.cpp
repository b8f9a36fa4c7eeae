/*
 * Tracks held keys as one 16-bit channel mask per note and merges notes played outside the audio
 * thread into its MIDI. Played notes are queued and also update the mask; incoming messages update
 * the mask only. Both paths end in noteOnInternal() or noteOffInternal(), which call the listeners
 * only when a bit changes. Each processed buffer empties the queue, so a played note is injected
 * at most once.
 */
#include "MidiKeyboardState.h"

namespace korvane
{
namespace
{
constexpr int queuedEventLifetimeMs = 500;

bool isValidKey (int midiChannel, int midiNoteNumber) noexcept
{
    return midiChannel >= 1 && midiChannel <= 16 && juce::isPositiveAndBelow (midiNoteNumber, 128);
}

// Channel 1 is bit 0 and channel 16 is bit 15. Callers check the channel first, since 0 would give
// a negative shift.
juce::uint16 channelBit (int midiChannel) noexcept
{
    return static_cast<juce::uint16> (1u << static_cast<unsigned> (midiChannel - 1));
}
} // namespace

MidiKeyboardState::MidiKeyboardState (std::function<juce::uint32()> millisecondClock)
    : clock (millisecondClock ? std::move (millisecondClock)
                              : std::function<juce::uint32()> ([] { return juce::Time::getMillisecondCounter(); }))
{
    for (auto& state : noteStates)
        state.store (0);
}

void MidiKeyboardState::reset()
{
    const juce::ScopedLock sl (lock);

    for (auto& state : noteStates)
        state.store (0);

    eventsToAdd.clear();
}

bool MidiKeyboardState::isNoteOn (int midiChannel, int midiNoteNumber) const noexcept
{
    return isValidKey (midiChannel, midiNoteNumber)
        && (noteStates[midiNoteNumber].load() & channelBit (midiChannel)) != 0;
}

// The mask uses the same bits as channelBit(): 3 asks about channels 1 and 2, and one of them
// holding the key is enough.
bool MidiKeyboardState::isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128)
        && (noteStates[midiNoteNumber].load() & midiChannelMask) != 0;
}

void MidiKeyboardState::queueEvent (const juce::MidiMessage& message)
{
    const auto timeNow = static_cast<int> (clock());
    eventsToAdd.addEvent (message, timeNow);
    // Keeps the queue short while no audio block collects it: at time 10000, events stamped before
    // 9500 are dropped.
    eventsToAdd.clear (0, timeNow - queuedEventLifetimeMs);
}

void MidiKeyboardState::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return;

    // The channel is clamped here but not in noteOff(): a note played on channel 20 is held on 16
    // and must be released there.
    const auto channel = juce::jlimit (1, 16, midiChannel);
    queueEvent (juce::MidiMessage::noteOn (channel, midiNoteNumber, juce::jlimit (0.0f, 1.0f, velocity)));
    noteOnInternal (channel, midiNoteNumber, velocity);
}

void MidiKeyboardState::noteOff (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    if (! isNoteOn (midiChannel, midiNoteNumber))
        return;

    queueEvent (juce::MidiMessage::noteOff (midiChannel, midiNoteNumber));
    noteOffInternal (midiChannel, midiNoteNumber, velocity);
}

void MidiKeyboardState::noteOnInternal (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! isValidKey (midiChannel, midiNoteNumber))
        return;

    // A repeated note-on for a held key is not a key change.
    const auto bit = channelBit (midiChannel);
    // fetch_or returns the old mask, so test and set are one step. For channel 3 the bit is 4; an
    // old mask of 5 already contains it, and no listener is called.
    const auto previous = noteStates[midiNoteNumber].fetch_or (bit);

    if ((previous & bit) == 0)
        listeners.call ([&] (Listener& l) { l.handleNoteOn (this, midiChannel, midiNoteNumber, velocity); });
}

void MidiKeyboardState::noteOffInternal (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! isValidKey (midiChannel, midiNoteNumber))
        return;

    const auto bit = channelBit (midiChannel);
    const auto previous = noteStates[midiNoteNumber].fetch_and (static_cast<juce::uint16> (~bit));

    if ((previous & bit) != 0)
        listeners.call ([&] (Listener& l) { l.handleNoteOff (this, midiChannel, midiNoteNumber, velocity); });
}

void MidiKeyboardState::allNotesOff (int midiChannel)
{
    const juce::ScopedLock sl (lock);

    if (midiChannel <= 0)
    {
        // The nested calls, like noteOff() below, take the lock again, which works because
        // juce::CriticalSection is re-entrant.
        for (int channel = 1; channel <= 16; ++channel)
            allNotesOff (channel);

        return;
    }

    for (int note = 0; note < 128; ++note)
        noteOff (midiChannel, note, 0.0f);
}

void MidiKeyboardState::processNextMidiEvent (const juce::MidiMessage& message)
{
    // JUCE reports a note-on with velocity 0 as a note-off, so it reaches the second branch.
    if (message.isNoteOn())
    {
        noteOnInternal (message.getChannel(), message.getNoteNumber(), message.getFloatVelocity());
    }
    else if (message.isNoteOff())
    {
        noteOffInternal (message.getChannel(), message.getNoteNumber(), message.getFloatVelocity());
    }
    else if (message.isAllNotesOff())
    {
        // Uses the internal release, which queues nothing, as the message is already part of the
        // incoming MIDI.
        for (int note = 0; note < 128; ++note)
            noteOffInternal (message.getChannel(), note, 0.0f);
    }
}

void MidiKeyboardState::processNextMidiBuffer (juce::MidiBuffer& buffer, int startSample, int numSamples,
                                               bool injectIndirectEvents)
{
    const juce::ScopedLock sl (lock);

    // Longer messages (system exclusive) change no key, and copying them would allocate.
    for (const auto metadata : buffer)
        if (metadata.numBytes <= 3)
            processNextMidiEvent (metadata.getMessage());

    // Injection comes after the scan, so played notes, whose keys were set when played, are not
    // handled twice.
    if (injectIndirectEvents && ! eventsToAdd.isEmpty() && numSamples > 0)
    {
        const auto firstTime = eventsToAdd.getFirstEventTime();
        // The extra 1 keeps the span above zero for a single event. Events at 1000 and 1009 ms
        // span 10, so in 512 samples the scale is 51.2 and they land at 0 and 461.
        const auto span = static_cast<double> (eventsToAdd.getLastEventTime()) + 1.0 - firstTime;
        const auto scale = numSamples / span;

        for (const auto metadata : eventsToAdd)
        {
            // Rounding can reach numSamples: in a one-sample block the later event above gives
            // 0.9, rounds to 1 and is limited to 0.
            const auto pos = juce::jlimit (0, numSamples - 1, juce::roundToInt ((metadata.samplePosition - firstTime) * scale));
            buffer.addEvent (metadata.data, metadata.numBytes, startSample + pos);
        }
    }

    // Cleared even without injection, so old notes do not turn up in a later block.
    eventsToAdd.clear();
}

void MidiKeyboardState::addListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.add (listener);
}

void MidiKeyboardState::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.remove (listener);
}

} // namespace korvane

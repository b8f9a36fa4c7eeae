#pragma once

#include "dunmoor/sequencer/SequencerPattern.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace Dunmoor
{

/** Exports the sequencer's pattern as a Standard MIDI File (format 0, one track) and offers it
    to the operating system's drag and drop.

    Runs on the message thread only. The pattern is first copied from the "SEQUENCER_STATE"
    tree and the host parameters, which the message thread owns, so the export neither reads
    the audio thread's sequencer state nor draws from its random generator. Each drag writes
    the file afresh into the temporary folder.
*/
class SequencerMidiDragAndDrop : public juce::ActionListener
{
public:
    /** The action message the sequencer panel's drag button sends. */
    static constexpr const char* dragMessage = "midi_drag";

    /** stateTree is the stage's "SEQUENCER_STATE" tree; it and the state must outlive the
        exporter. Rates and scales come from the sequencer's tables. */
    SequencerMidiDragAndDrop (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& stateTree,
                              int ticksPerQuarterNote);

    /** "midi_drag" exports; every other message is ignored. */
    void actionListenerCallback (const juce::String& message) override;

    /** Copies the pattern and renders it; returns the result of createMIDIFile. */
    juce::Result createMIDISequence();

    /** Writes the sequence into the temporary folder under the name for scaleValue and, when
        that succeeded, starts the drag. A failed write is returned, and no drag starts. */
    juce::Result createMIDIFile (const juce::MidiMessageSequence& sequence, int scaleValue);

    /** The pattern as the tree and the host parameters hold it now. */
    SequencerPattern copyPattern() const;

    /** Note-ons and note-offs on channel 1, in ticks, for each of the loop's steps. The random
        play order draws from random. */
    static juce::MidiMessageSequence renderSequence (const SequencerPattern& pattern, juce::Random& random,
                                                     int ticksPerQuarterNote);

    /** Writes target through a temporary sibling that replaces it only once the whole file is
        written; target is left as it was when anything fails. */
    static juce::Result writeMidiFile (const juce::MidiMessageSequence& sequence, const juce::File& target,
                                       int ticksPerQuarterNote);

    /** " <root> <scale>" for a scale value 1..48 (" E Natural Minor" for 17); empty for 0 and
        for values outside the table. */
    static juce::String fileNameSuffix (int scaleValue);
    static juce::String fileName (int scaleValue);

    int getTicksPerQuarterNote() const noexcept { return ticksPerQuarterNote; }

    /** Hands the written file to the drag and drop; set to JUCE's external file drag. */
    std::function<void (const juce::File&)> startDrag;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::ValueTree& tree;
    int ticksPerQuarterNote;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (SequencerMidiDragAndDrop)
};

} // namespace Dunmoor

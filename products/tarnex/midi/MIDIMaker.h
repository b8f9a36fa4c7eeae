#pragma once

#include "tarnex/sequencer/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace Tarnex
{

/** Exports the step sequence as a Standard MIDI File (format 0, one track, 96 ticks per
    quarter note) in the chosen note order, and offers it to the system's drag and drop.

    Message thread only. The steps are read from their host parameters, which the message
    thread may read at any time; the channel is the one step 1 was recorded from. The file
    replaces an earlier export of the same name only once it has been written completely.
*/
class KV_MIDIMaker final : public juce::ActionListener
{
public:
    static constexpr const char* dragMessage = "midi drag";
    static constexpr int ticksPerQuarterNote = 96;

    /** state and sequencer must outlive the exporter. */
    KV_MIDIMaker (juce::AudioProcessorValueTreeState& state, Tarn_Sequencer& sequencer);

    /** "midi drag" exports; any other message is ignored. */
    void actionListenerCallback (const juce::String& message) override;

    /** Renders the current steps and hands them to createMIDIFile; gives its result. */
    bool createMIDISequence();

    /** The current steps as note-ons and note-offs in ticks (reads the settings first). */
    juce::MidiMessageSequence renderSequence();

    /** Reads length, key, scale and note order from the host parameters. */
    void readSettings();

    /** Writes the file into `folder` and, only when every write succeeded, starts the drag. */
    bool createMIDIFile (const juce::MidiMessageSequence& sequence);

    /** "Tarnex Sequence " + key and scale name + ".mid". */
    juce::String getFileName() const;

    int getLength() const noexcept                    { return length; }
    float getTicksPerStep() const noexcept            { return ticksPerStep; }

    /** Where the files go: the temporary folder (ShellFolders) unless changed. */
    juce::File folder;

    /** Hands the written file to the drag and drop; JUCE's external file drag by default. */
    std::function<void (const juce::File&)> startDrag;

private:
    float plainValue (const juce::String& id) const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    Tarn_Sequencer& sequencer;

    int length = 0;
    float ticksPerStep = 0.0f;
    int noteOrder = 0;
    juce::String keyAndScale;

    JUCE_DECLARE_NON_COPYABLE (KV_MIDIMaker)
};

} // namespace Tarnex

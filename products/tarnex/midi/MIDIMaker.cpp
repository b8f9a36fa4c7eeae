/*
 * Turns the step parameters into a MIDI file and passes it to a drag callback. The drag message
 * runs createMIDISequence, which renders the steps and then writes the result. Rendering also
 * refreshes the length, the note order and the key text. The file name is built from that key
 * text, so a sequence should be rendered before it is written.
 */
#include "tarnex/midi/MIDIMaker.h"

#include "core/files/WholeFile.h"
#include "core/platform/ShellFolders.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/sequencer/SequencerModes.h"

#include <array>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;
using namespace Tarnex::Sequencing;

constexpr std::array<const char*, 12> keyNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr std::array<const char*, 4> scaleNames { "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor" };
constexpr int fileBufferBytes = 16384;
constexpr int highestNote = 127;

// An index outside the table gives an empty string, so 12 with keyNames adds nothing to the file
// name.
template <size_t size>
juce::String nameAt (const std::array<const char*, size>& names, int index)
{
    return index >= 0 && index < static_cast<int> (size) ? juce::String (names[static_cast<size_t> (index)]) : juce::String();
}
} // namespace

KV_MIDIMaker::KV_MIDIMaker (juce::AudioProcessorValueTreeState& state, Tarn_Sequencer& owner)
    : folder (korvane::ShellFolders::getTemporaryFolder()),
      valueTreeState (state),
      sequencer (owner)
{
    startDrag = [] (const juce::File& file)
    {
        // The false argument denies the receiver permission to move the file, so it stays in the
        // folder.
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, [] {});
    };
}

void KV_MIDIMaker::actionListenerCallback (const juce::String& message)
{
    if (message.isNotEmpty() && message == dragMessage)
        createMIDISequence();
}

bool KV_MIDIMaker::createMIDISequence()
{
    return createMIDIFile (renderSequence());
}

float KV_MIDIMaker::plainValue (const juce::String& id) const
{
    const auto* value = valueTreeState.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

void KV_MIDIMaker::readSettings()
{
    // The limit keeps step indices below numSteps, as they later pick entries from the step ID
    // tables.
    length = juce::jlimit (0, numSteps, static_cast<int> (plainValue (ID::SequencerLength)));
    noteOrder = static_cast<int> (plainValue (ID::SequencerNoteOrder));
    keyAndScale = nameAt (keyNames, static_cast<int> (plainValue (ID::BaseNote))) + " "
                + nameAt (scaleNames, static_cast<int> (plainValue (ID::Scale)));
}

juce::MidiMessageSequence KV_MIDIMaker::renderSequence()
{
    const float beats = beatsPerStep (static_cast<int> (plainValue (ID::SequencerRate)));
    // A rate without a positive beat count falls back to one quarter note: 0.25 beats give 24
    // ticks, 0 beats give 96.
    ticksPerStep = (beats > 0.0f ? beats : 1.0f) * static_cast<float> (ticksPerQuarterNote);

    readSettings();
    const int channel = juce::jlimit (1, 16, sequencer.getSequence().getStepChannel (0));

    juce::Array<int> order;

    switch (noteOrder)
    {
        case forwards:
            for (int i = 0; i < length; ++i) order.add (i);
            break;

        case backwards:
            for (int i = length - 1; i >= 0; --i) order.add (i);
            break;

        // Both ends are played twice in a row: length 3 gives 0, 1, 2, 2, 1, 0.
        case pingPong:
            for (int i = 0; i < length; ++i) order.add (i);
            for (int i = length - 1; i >= 0; --i) order.add (i);
            break;

        // Each draw is independent, so steps can repeat or be left out, and two exports may
        // differ.
        case randomOrder:
            for (int i = 0; i < length; ++i) order.add (juce::Random::getSystemRandom().nextInt (length));
            break;

        default:
            break;
    }

    juce::MidiMessageSequence sequence;
    float time = 0.0f;

    for (const int step : order)
    {
        const int note = static_cast<int> (plainValue (ID::stepNoteIds[step]));
        const int velocity = juce::jmin (highestNote, static_cast<int> (plainValue (ID::stepVelocityIds[step])));
        const float start = time;
        // Time moves on before the rest check, so a rest still takes up its step.
        time += ticksPerStep;

        // A step above the keyboard is a rest, as it is when the sequencer plays it.
        if (note < 0 || note > highestNote)
            continue;

        sequence.addEvent (juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity)), start);
        // A note lasts half its step: at 24 ticks per step, the second one starts at 24 and ends
        // at 36.
        sequence.addEvent (juce::MidiMessage::noteOff (channel, note, static_cast<juce::uint8> (0)), time - ticksPerStep / 2.0f);
    }

    sequence.updateMatchedPairs();
    return sequence;
}

bool KV_MIDIMaker::createMIDIFile (const juce::MidiMessageSequence& sequence)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (sequence);

    // The whole file is built in memory first, so a failed conversion never reaches the disk.
    juce::MemoryOutputStream bytes (fileBufferBytes);

    if (! file.writeTo (bytes, 0))
        return false;

    const auto target = folder.getChildFile (getFileName());

    if (! korvane::writeFileAtomically (target, bytes.getData(), bytes.getDataSize()))
        return false;

    // With startDrag cleared, the export still writes the file and returns true.
    if (startDrag)
        startDrag (target);

    return true;
}

juce::String KV_MIDIMaker::getFileName() const
{
    return "Tarnex Sequence " + keyAndScale + ".mid";
}

} // namespace Tarnex

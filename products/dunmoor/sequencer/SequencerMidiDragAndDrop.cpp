/*
 * Turns the step pattern into a MIDI file and hands that file to the system's drag and drop. A
 * drag message starts the chain: the pattern is copied from the tree and the host parameters,
 * rendered to timed events, encoded, written to the temporary folder and offered for dragging.
 * Only the copying step reads live state; rendering and writing are static and work from their
 * arguments. A failure at any stage of the writing comes back as a juce::Result, and the drag
 * starts only after a successful write.
 */
#include "dunmoor/sequencer/SequencerMidiDragAndDrop.h"

#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/sequencer/Sequencer.h"
#include "dunmoor/sequencer/SequencerStateTree.h"

#include "core/platform/ShellFolders.h"

#include <cmath>
#include <iostream>

namespace Dunmoor
{

namespace
{
// Each word carries its own leading space, so root and scale can be joined to the file name
// directly, and an empty suffix leaves no stray blank.
constexpr const char* rootWords[] = { " C", " C#", " D", " D#", " E", " F", " F#", " G", " G#", " A", " A#", " B" };
constexpr const char* scaleWords[] = { " Major", " Natural Minor", " Harmonic Minor", " Melodic Minor" };

constexpr int midiChannel = 1;
constexpr int fileBufferBytes = 16384;

// Adds the loop start after the modulo and wraps past step 16: with loopStart 14 and loopLength 4,
// i = 3 gives (3 + 14) % 16 = 1.
int forwardsStep (int i, const SequencerPattern& p)
{
    return (i % p.loopLength + p.loopStart) % SequencerPattern::numSteps;
}

// Counts down from the step before loopEnd. C++ keeps the sign in a remainder, so a wrapped loop
// needs the correction: loopEnd 2, loopLength 4 and i = 3 give -2, which becomes step 14.
int backwardsStep (int i, const SequencerPattern& p)
{
    const int step = (p.loopEnd - (i % p.loopLength) - 1) % SequencerPattern::numSteps;
    return step < 0 ? step + SequencerPattern::numSteps : step;
}
} // namespace

// The tree is held by reference, so the exporter also sees a tree that its owner assigns to the
// same variable after this constructor has run.
SequencerMidiDragAndDrop::SequencerMidiDragAndDrop (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& stateTree,
                                                    int ticks)
    : valueTreeState (state), tree (stateTree), ticksPerQuarterNote (ticks)
{
    // The false argument forbids the receiving program to move the file, so it has to take a copy.
    startDrag = [] (const juce::File& file) {
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, [] {});
    };
}

void SequencerMidiDragAndDrop::actionListenerCallback (const juce::String& message)
{
    if (message != dragMessage)
        return;

    const auto result = createMIDISequence();

    if (result.failed())
        std::cout << "MIDI export failed: " << result.getErrorMessage() << std::endl;
}

// The random generator is a member and runs on between exports, so the random play order can
// differ from one drag to the next. The scale value only names the file here, as copyPattern has
// already moved the notes to the scale.
juce::Result SequencerMidiDragAndDrop::createMIDISequence()
{
    const auto pattern = copyPattern();
    return createMIDIFile (renderSequence (pattern, random, ticksPerQuarterNote), pattern.scaleValue);
}

juce::Result SequencerMidiDragAndDrop::createMIDIFile (const juce::MidiMessageSequence& sequence, int scaleValue)
{
    const auto folder = korvane::ShellFolders::getTemporaryFolder (true);
    const auto target = folder.getChildFile (fileName (scaleValue));

    const auto result = writeMidiFile (sequence, target, ticksPerQuarterNote);

    // Calling an empty std::function throws, so startDrag is tested as well. The returned result
    // covers the write alone, not whether a drop took place.
    if (result.wasOk() && startDrag)
        startDrag (target);

    return result;
}

SequencerPattern SequencerMidiDragAndDrop::copyPattern() const
{
    using Tree = SequencerStateTree;
    using Lane = Tree::Lane;

    const auto number = [this] (const juce::Identifier& key) { return Tree::readNumber (tree[key]); };
    const auto percent = [&] (Lane lane, int step) {
        return juce::jlimit (0.0f, 1.0f, static_cast<float> (number (Tree::stepKey (lane, step)) * 0.01));
    };
    // A parameter that is absent or not finite falls back to the given default.
    const auto parameter = [this] (const char* id, float fallback) {
        const auto* value = valueTreeState.getRawParameterValue (id);
        return value != nullptr && std::isfinite (value->load()) ? value->load() : fallback;
    };
    // The limit comes before the cast because converting a float outside int's range is undefined;
    // rounding makes 2.9999 count as choice 3.
    const auto wholeParameter = [&] (const char* id, int fallback) {
        return static_cast<int> (std::round (juce::jlimit (-1.0e6f, 1.0e6f, parameter (id, static_cast<float> (fallback)))));
    };

    SequencerPattern p;
    p.loopStart = Tree::toLoopStart (number (Tree::startPoint()));
    p.loopEnd = Tree::toLoopEnd (number (Tree::endPoint()));
    p.loopLength = Tree::loopLength (p.loopStart, p.loopEnd);
    p.scaleValue = Tree::toScaleValue (number (Tree::scale()));

    for (int step = 0; step < SequencerPattern::numSteps; ++step)
    {
        const auto s = static_cast<size_t> (step);
        int note = Tree::toStepNote (number (Tree::stepKey (Lane::note, step)));

        // Rests stay rests: only sounding notes move to the scale, as when the pattern plays.
        if (note >= 0 && p.scaleValue > 0)
            note = Sequencer::quantiseToScale (note, p.scaleValue);

        p.notes[s] = note;
        p.gates[s] = percent (Lane::gateLength, step);
        p.velocities[s] = percent (Lane::velocity, step);
        p.accents[s] = number (Tree::stepKey (Lane::accent, step)) != 0.0;
    }

    p.playMode = wholeParameter (ParameterIds::SeqPlayModeSeq, Sequencer::forwards);
    p.rateBeats = Sequencer::rateInBeats (wholeParameter (ParameterIds::SeqRate, 6));
    // Halved as the stage does for the live sequencer: a parameter value of 0.5 delays odd steps
    // by a quarter of a step.
    p.swing = juce::jlimit (0.0f, 1.0f, parameter (ParameterIds::SeqSwing, 0.0f)) * 0.5f;
    p.accentStrength = juce::jlimit (0.0f, 1.0f, parameter (ParameterIds::SeqAccentStrength, 0.0f));
    return p;
}

juce::MidiMessageSequence SequencerMidiDragAndDrop::renderSequence (const SequencerPattern& pattern, juce::Random& rng,
                                                                    int ticks)
{
    constexpr int numSteps = SequencerPattern::numSteps;

    // The copy is already clamped; clamping again keeps a hand-made pattern from indexing out.
    SequencerPattern p = pattern;
    p.loopStart = juce::jlimit (0, numSteps - 1, p.loopStart);
    p.loopEnd = juce::jlimit (1, numSteps, p.loopEnd);
    // A length of at least 1 also keeps the modulo operations below from dividing by zero.
    p.loopLength = juce::jlimit (1, numSteps, p.loopLength);

    // The inner cast cuts the step to whole ticks, so unswung steps start on whole ticks: 96 ticks
    // at 0.25 beats give 24.
    const auto stepTicks = static_cast<float> (static_cast<int> (static_cast<float> (ticks) * p.rateBeats));

    juce::MidiMessageSequence sequence;
    double time = 0.0;
    // Stays 0 for a play mode outside 0..3, which keeps the lane index valid.
    int d = 0;

    for (int i = 0; i < p.loopLength; ++i)
    {
        switch (p.playMode)
        {
            case 0: d = forwardsStep (i, p); break;
            case 1: d = backwardsStep (i, p); break;
            case 2: d = (i / p.loopLength) % 2 != 0 ? backwardsStep (i, p) : forwardsStep (i, p); break;
            // Steps may repeat or be left out. With loopStart 12 and loopLength 6, a draw of 5
            // gives (5 + 12) % 16 = 1.
            case 3: d = (rng.nextInt (numSteps) % p.loopLength + p.loopStart) % numSteps; break;
            default: break;
        }

        const auto step = static_cast<size_t> (d);
        // Swing follows the position in the pass, not the step number, so the second step played
        // is late wherever the loop starts and whichever way it runs.
        const float swingTicks = p.swing > 0.0f && i % 2 != 0 ? stepTicks * p.swing : 0.0f;
        const int note = p.notes[step];

        float velocity = p.velocities[step];

        // An accent scales the velocity and stops at full: 0.7 with strength 0.5 would be 1.05 and
        // becomes 1.
        if (p.accents[step])
            velocity = juce::jlimit (0.0f, 1.0f, velocity * (1.0f + p.accentStrength));

        if (note > 0)
        {
            const auto velocityByte = static_cast<juce::uint8> (juce::jlimit (0, 127, static_cast<int> (std::nearbyint (velocity * 127.0f))));
            const double onTime = time + static_cast<double> (swingTicks);
            const double gateEnd = time + static_cast<double> (swingTicks + stepTicks * p.gates[step]);
            // The note ends with its gate but no later than the unswung end of its step, so it
            // cannot overlap the next one. With 24 ticks, swing 0.5 and gate 1, it starts at 12
            // and its end is cut from 36 to 24. The outer maximum keeps the end from preceding the
            // start.
            const double offTime = juce::jmax (onTime, juce::jmin (time + static_cast<double> (stepTicks), gateEnd));

            sequence.addEvent (juce::MidiMessage::noteOn (midiChannel, note & 0x7f, velocityByte), onTime);
            sequence.addEvent (juce::MidiMessage::noteOff (midiChannel, note & 0x7f, velocityByte), offTime);
        }

        // Advances for rests too, so a silent step leaves its gap.
        time += static_cast<double> (stepTicks);
    }

    return sequence;
}

juce::Result SequencerMidiDragAndDrop::writeMidiFile (const juce::MidiMessageSequence& sequence, const juce::File& target,
                                                      int ticks)
{
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticks);
    midiFile.addTrack (sequence);

    // Encoding in memory first means a failure there touches no file, and gives the byte count for
    // the size check below.
    juce::MemoryOutputStream bytes;

    if (! midiFile.writeTo (bytes, 0))
        return juce::Result::fail ("Couldn't encode the MIDI file");

    // Written beside the target and moved over it only when complete, so a failed export
    // never leaves a truncated file under the name a host may already have imported.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto& file = temporary.getFile();

    {
        // The enclosing braces close the stream before the size is read and the file is moved.
        juce::FileOutputStream out (file, fileBufferBytes);

        if (out.failedToOpen())
            return juce::Result::fail ("Couldn't create " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage());

        const bool written = out.write (bytes.getData(), bytes.getDataSize());
        // Flushing pushes buffered bytes out before the status is read, so a late write error is
        // still seen.
        out.flush();

        if (! written || out.getStatus().failed())
            return juce::Result::fail ("Couldn't write " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }

    // A short write (a full disk, a size limit) is not always reported by the stream.
    if (file.getSize() != static_cast<juce::int64> (bytes.getDataSize()))
        return juce::Result::fail ("Couldn't write all of " + file.getFullPathName());

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Couldn't replace " + target.getFullPathName());

    return juce::Result::ok();
}

juce::String SequencerMidiDragAndDrop::fileNameSuffix (int scaleValue)
{
    if (scaleValue <= 0 || scaleValue > SequencerStateTree::maxScaleValue)
        return {};

    // Value 0 means no scale, hence the subtraction: 48 gives 47 % 12 = 11 (B) and 47 / 12 = 3
    // (Melodic Minor).
    const int root = (scaleValue - 1) % 12;
    const int row = (scaleValue - 1) / 12;
    return juce::String (rootWords[root]) + scaleWords[row];
}

// The name depends on the scale alone, so a later export in the same scale replaces the earlier
// file.
juce::String SequencerMidiDragAndDrop::fileName (int scaleValue)
{
    return "Dunmoor Sequence" + fileNameSuffix (scaleValue) + ".mid";
}

} // namespace Dunmoor

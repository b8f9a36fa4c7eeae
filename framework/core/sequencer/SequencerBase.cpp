/*
 * Turns a running sample count into timed note-ons, note-offs and pressure messages. For each
 * stretch, processNextBlock takes in the MIDI, syncs to the host when the stretch opens a block,
 * then runs tick once per sample; tick starts a step at count 0 and ends it when its gate is over.
 * samplesIntoStep holds the place within the step and stepCounter the step number, which is
 * counted here or derived from the host position. stepLength comes from setRate, which has to run
 * once the sample rate is known before the clock can move.
 */
#include "core/sequencer/SequencerBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace korvane
{

namespace
{
// Truncates a sample count computed in single precision; anything that is not a finite,
// non-negative value that fits an int is unusable and gives 0.
int toSampleCount (float value) noexcept
{
    // INT_MAX has no exact float and rounds up to one more than an int can hold, hence the strict
    // comparison below. NaN fails the test as well.
    constexpr auto limit = static_cast<float> (std::numeric_limits<int>::max()); // 2^31
    if (! (value >= 0.0f && value < limit))
        return 0;
    return static_cast<int> (value);
}

// Appending ignores the distance: step 9 written to a lane of 4 entries lands at index 4, so a
// lane has to be filled in ascending order to keep its indices.
template <typename Lane, typename Value>
void writeLane (Lane& lane, Value value, int step)
{
    if (step < 0)
        return;

    if (step < lane.size())
        lane.setUnchecked (step, value);
    else
        lane.add (value);
}
} // namespace

SequencerBase::SequencerBase()
{
    noteLane.ensureStorageAllocated (numSteps);
    gateLane.ensureStorageAllocated (numSteps);
    velocityLane.ensureStorageAllocated (numSteps);
    // Exactly the minimum size: with more, the first removal would shrink the storage.
    heldNotes.resize (heldNoteCapacity);
    heldNotes.minimiseStorageOverheads();
    heldNotes.clearQuick();
    scratchMidi.ensureSize (static_cast<size_t> (scratchMidiBytes));
}

SequencerBase::~SequencerBase() = default;

void SequencerBase::reset()
{
    endStep();
    samplesIntoStep = 0;
    stepCounter = 0;
    transpose = 0;
    notePressure.fill (0.0f);
    usesChannelPressure = false;
}

bool SequencerBase::clockRuns()
{
    if (! running || stepLength < 1)
        return false;

    // Held keys take precedence over the transport: with a key down, the clock runs even while the
    // host is stopped.
    if (usesHeldNotes())
        return ! heldNotes.isEmpty();

    if (followsHostTransport())
        return hostPlaying;

    return true;
}

void SequencerBase::processNextBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead,
                                      int numSamples, int startSample)
{
    // Input comes first, so a key pressed in this stretch can start the clock at the stretch's
    // first sample.
    handleIncomingMidi (midi);

    // Events raised before the first sample (host stop, tempo change, idle reset) are
    // stamped at the start of the stretch.
    sampleOffset = startSample;

    if (startSample == 0)
        syncToPlayHead (playHead);

    if (clockRuns())
    {
        // Following the host without held keys, the counter comes from the host position.
        const bool countsSteps = usesHeldNotes() || ! followsHostTransport();

        for (int i = 0; i < numSamples; ++i)
        {
            sampleOffset = startSample + i;

            // At or above rather than equal, because a tempo change can shorten the step while
            // samplesIntoStep is kept: 5500 samples in, a new length of 5000 starts the next step
            // at once.
            if (samplesIntoStep >= stepLength)
            {
                samplesIntoStep = 0;

                if (countsSteps && ++stepCounter >= counterWrap)
                    stepCounter = 0;
            }

            tick();
            ++samplesIntoStep;
        }
    }
    else if (stopPending)
    {
        // Only a standing clock is rewound. When the last key goes up and another goes down in the
        // same stretch, the clock runs on without a reset.
        reset();
        stopPending = false;
    }
}

void SequencerBase::start()
{
    running = true;
}

int SequencerBase::setRate (int newRateIndex)
{
    rateIndex = newRateIndex;
    stepBeats = rateTable[newRateIndex]; // 0 outside the table

    const auto beatsPerSecond = static_cast<float> (bpm) / 60.0f;
    // At 44100 Hz and 120 bpm a beat has 22050 samples; a step of 0.25 beats is 5512.5 samples,
    // rounded up to 5513.
    samplesPerBeat = beatsPerSecond > 0.0f ? toSampleCount (sampleRate / beatsPerSecond) : 0;
    stepLength = toSampleCount (std::ceil (static_cast<float> (samplesPerBeat) * stepBeats));
    return stepLength;
}

void SequencerBase::setStepNote (int note, int step)           { writeLane (noteLane, note, step); }
void SequencerBase::setStepGate (float gate, int step)         { writeLane (gateLane, gate, step); }
void SequencerBase::setStepVelocity (float velocity, int step) { writeLane (velocityLane, velocity, step); }

void SequencerBase::addHeldNote (int note, float velocity)
{
    if (heldNotes.size() < heldNoteCapacity)
        heldNotes.add ({ note, velocity });
}

void SequencerBase::removeHeldNote (int note)
{
    // The index moves on after a removal as well, so of two adjacent equal keys one stays.
    for (int i = 0; i < heldNotes.size(); ++i)
        if (heldNotes.getReference (i).note == note)
            heldNotes.remove (i);

    if (heldNotes.isEmpty())
        stopPending = true;
}

void SequencerBase::clearHeldNotes()
{
    heldNotes.clearQuick();
    stopPending = true;
}

// The step ends on its last sample at the latest, so the note-off goes out before the next
// note-on. With 5513 samples and a gate of 0.5, gateLength is 2755 and the note ends at count
// 2755; a gate of 2 is cut to 5512.
void SequencerBase::tick()
{
    if (samplesIntoStep == 0)
        startStep();
    else if (samplesIntoStep == juce::jmin (stepLength - 1, gateStart + gateLength))
        endStep();
}

void SequencerBase::startStep()
{
    // currentNote remembers a single sounding pitch; a second note-on here would overwrite it and
    // leave the first without its note-off.
    if (notePlaying)
        return;

    prepareStep();

    const int newestKey = heldNotes.isEmpty() ? 0 : heldNotes.getLast().note;

    // The newest key replaces the lane's first note and the others keep their distance: with a
    // lane starting at 60 and key 64 held, the shift is 4 and a lane note of 67 plays as 71.
    if (usesHeldNotes())
        transpose = newestKey - (noteLane.isEmpty() ? 0 : noteLane.getFirst());

    gateStart = samplesIntoStep;

    if (getStepGate() > 0.0f)
    {
        const auto note = static_cast<std::int64_t> (getStepNote()) + transpose;
        currentNote = static_cast<int> (juce::jlimit<std::int64_t> (0, 127, note));
        sendNoteOn (midiChannel, currentNote, getStepVelocity(), sampleOffset);

        if (usesChannelPressure)
            sendChannelPressure (midiChannel, notePressure[0]);
        else
            sendPolyPressure (midiChannel, currentNote,
                              notePressure[static_cast<size_t> (juce::jlimit (0, 127, newestKey))]);
    }

    notePlaying = true;
}

// The note-off is sent unconditionally: after a step with a gate of 0, or a reset with nothing
// sounding, it repeats the last currentNote.
void SequencerBase::endStep()
{
    sendNoteOff (midiChannel, currentNote, 0.0f, sampleOffset);
    notePlaying = false;
}

void SequencerBase::prepareStep()
{
    // The counter is not folded into the lanes' length. Past a lane's end juce::Array gives 0, and
    // a gate of 0 starts no note, so with 16 entries step 16 is silent unless a subclass maps it
    // differently.
    currentStep = stepCounter;
    computeGateLength();
}

void SequencerBase::handleIncomingMidi (juce::MidiBuffer& midi)
{
    if (usesHeldNotes())
    {
        // Raw bytes rather than juce::MidiMessage: long system-exclusive events would
        // allocate when copied into a message.
        for (const auto metadata : midi)
        {
            const auto* data = metadata.data;
            if (metadata.numBytes < 2 || data[0] >= 0xf0 || ! isMidiChannel ((data[0] & 0x0f) + 1))
                continue;

            const int type = data[0] & 0xf0;

            if (type == 0xd0)
            {
                usesChannelPressure = true;
                notePressure[0] = static_cast<float> (data[1]);
                continue;
            }

            if (metadata.numBytes < 3)
                continue;

            const int note = data[1] & 0x7f;
            const int value = data[2];

            // A note-on with velocity 0 means a note-off in MIDI and falls through to the next
            // branch.
            if (type == 0x90 && value > 0)
            {
                addHeldNote (note, static_cast<float> (value) / 127.0f);
            }
            else if (type == 0x80 || type == 0x90)
            {
                removeHeldNote (note);
            }
            else if (type == 0xa0)
            {
                usesChannelPressure = false;
                notePressure[static_cast<size_t> (note)] = static_cast<float> (value);
            }
        }
    }

    // Done after the loop, since the keys have to be read before they are taken out. An engine
    // that is not running leaves them in the buffer.
    if (running)
        removeNoteEvents (midi);
}

bool SequencerBase::isMidiChannel (int channel)
{
    return channel == midiChannel;
}

bool SequencerBase::followsHostTransport()
{
    return juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone;
}

int SequencerBase::computeGateLength()
{
    const float samples = getStepGate() * static_cast<float> (stepLength) - 1.0f;
    // Truncation towards zero; the range check keeps a huge or NaN gate from overflowing.
    const int whole = samples >= 1.0f ? toSampleCount (samples) : 0;
    // At least one sample, because tick looks for a step's end only at counts other than 0.
    gateLength = juce::jmax (1, whole);
    return gateLength;
}

int SequencerBase::getStepNote()       { return noteLane[currentStep]; }
float SequencerBase::getStepGate()     { return gateLane[currentStep]; }
float SequencerBase::getStepVelocity() { return velocityLane[currentStep]; }

void SequencerBase::setTempo (double newBpm)
{
    // syncToPlayHead comes here for every host block with a position, and without this return
    // endStep would cut the note each time. A tempo equal to the initial 120 therefore never
    // reaches setRate from here.
    if (newBpm == bpm)
        return;

    bpm = newBpm;
    setRate (rateIndex);
    endStep();
    stepCounter = computeStepFromPosition();
}

void SequencerBase::syncToPlayHead (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr || ! followsHostTransport())
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    const bool playing = position->getIsPlaying();
    if (playing != hostPlaying)
    {
        hostPlaying = playing;

        if (! playing)
        {
            clearHeldNotes();
            endStep();
        }
    }

    // Non-finite host values are treated as absent.
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
        if (*ppq != ppqPosition)
            ppqPosition = juce::jmax (0.0, *ppq);

    if (const auto samples = position->getTimeInSamples(); samples.hasValue())
        timeInSamples = *samples;

    if (const auto loop = position->getLoopPoints(); loop.hasValue()
            && std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd))
    {
        if (loop->ppqStart != loopStart || loop->ppqEnd != loopEnd)
        {
            loopStart = loop->ppqStart;
            loopEnd = loop->ppqEnd;
        }
    }

    isLooping = position->getIsLooping();

    const auto hostBpm = position->getBpm();
    setTempo (hostBpm.hasValue() && std::isfinite (*hostBpm) && *hostBpm > 0.0 ? *hostBpm : 120.0);

    if (! usesHeldNotes())
    {
        // At 12000 samples into the song, steps of 5513 give 974 samples into a step. Before the
        // song start the remainder is negative and counts up to 0, where a step begins. The test
        // also prevents a division by zero.
        if (stepLength >= 1)
            samplesIntoStep = static_cast<int> (timeInSamples % stepLength);

        stepCounter = computeStepFromPosition();
    }
}

int SequencerBase::computeStepFromPosition()
{
    const float cycle = static_cast<float> (counterWrap) * stepBeats;
    if (! (cycle > 0.0f) || ! std::isfinite (cycle))
        return 0;

    double position = ppqPosition;
    const double nearest = std::round (position);

    // A position within 0.1 of a whole beat counts as that beat, so a block just short of the loop
    // end is matched to it: in a loop from 0 to 8, 7.95 becomes 8 and then 0, which gives step 0
    // rather than 32 at 0.25 beats per step.
    if (std::abs (position - nearest) <= 0.1)
        position = nearest;

    if (isLooping && position == std::round (loopEnd))
        position = loopStart;

    // With 0.25 beats per step the cycle is 32768 beats, so position 2.5 gives 2.5 / 32768 *
    // 131072 = step 10. Rounding to the nearest step matters without held keys: a block beginning
    // just before a boundary already carries the number of the step about to start.
    const float cycles = static_cast<float> (position) / cycle;
    const float fraction = cycles - std::trunc (cycles);
    int step = juce::roundToInt (fraction * static_cast<float> (counterWrap));

    if (step < 0) // a loop start before the song start
        step += counterWrap;

    // A fraction just under 1 can round up to counterWrap itself, which is step 0 again.
    return step >= counterWrap ? 0 : step;
}

void SequencerBase::removeNoteEvents (juce::MidiBuffer& midi)
{
    scratchMidi.clear();

    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        const int type = data[0] & 0xf0;
        const bool isNoteOrPressure = data[0] < 0xf0
                                   && (type == 0x80 || type == 0x90 || type == 0xa0 || type == 0xd0);

        if (isNoteOrPressure && isMidiChannel ((data[0] & 0x0f) + 1))
            continue;

        scratchMidi.addEvent (data, metadata.numBytes, metadata.samplePosition);
    }

    // The two buffers trade storage, so nothing is copied back and the scratch buffer goes on with
    // the caller's former block.
    midi.swapWith (scratchMidi);
    scratchMidi.clear();
}

} // namespace korvane

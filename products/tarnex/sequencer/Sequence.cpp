/*
 * Turns a running sample clock into note-ons and note-offs for a step sequence or an arpeggio over
 * the held keys. At a step boundary handleNoteTrigger goes through triggerStep, which loads
 * current and starts the note; at noteOffPosition the note ends and advancePosition picks the next
 * step, so position moves partway through a step. Keys fill the sorted held set and also transpose
 * the steps or, while recording, overwrite them. Randomising, shifting and resetting write the
 * step parameters, and a reset reaches the playing position through the resetRequested flag.
 */
#include "tarnex/sequencer/Sequence.h"

#include "tarnex/parameters/Constants.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;
using namespace Tarnex::Sequencing;

constexpr int restNote = 0;
constexpr int defaultStepVelocity = 60;
constexpr int resetRootNote = 60;
constexpr int highestVelocity = 127;
// Both gates are fractions of a step. Staying near half a step ends each note, and so advances the
// position, well before the next boundary.
constexpr float straightGate = 0.495f;
constexpr float swingGate = 0.5f;
constexpr float longestSwungGateSeconds = 0.25f;

using ScaleTable = std::array<int, 16>;

// Corrections by pitch class above the key root; entries 12..15 catch the "Off" key's root -1.
constexpr std::array<ScaleTable, 4> scaleTables { {
    { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0 },     // major
    { 0, 1, 0, 0, -1, 0, 1, 0, 0, -1, 0, -1, 0, 0, 0, 0 },  // natural minor
    { 0, 1, 0, 0, 1, 0, 1, 0, 0, -1, 1, 0, 0, 0, 0, 0 },    // harmonic minor
    { 0, 1, 0, 0, -1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0 },    // melodic minor
} };

/** A playable MIDI note, or the rest note when the step or its transposition leaves 0..127. */
int playableNote (int note, int offset) noexcept
{
    const int shifted = note + offset;
    return shifted >= 0 && shifted <= 127 ? shifted : -1;
}

/** Where notes go before the processor is connected. */
struct SilentOutput final : Tarn_SequencerOutput
{
    void sequencerNoteOn (int, int, int) override {}
    void sequencerNoteOff (int, int) override {}
    void releaseAllVoices() override {}
};

// Stands in whenever no output is set, so output is never null and the clock code can call it
// without a check.
SilentOutput silentOutput;

bool isOneOf (int value, std::initializer_list<int> values) noexcept
{
    return std::find (values.begin(), values.end(), value) != values.end();
}
} // namespace

Tarn_Sequence::Tarn_Sequence (juce::AudioProcessorValueTreeState& state, float rate, korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit), output (&silentOutput)
{
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        // The clock reads the step bindings' targets: they need no callback.
        initialiseParameter (steps[i].note, {}, ID::stepNoteIds[index]);
        initialiseParameter (steps[i].velocity, {}, ID::stepVelocityIds[index]);
        // Steps report channel 1 until a recorded key stores its own.
        stepChannels[i].store (1);
    }

    // The clock's random order and the randomising edits each have a generator, so neither
    // disturbs the other's state.
    clockRandom.setSeedRandomly();
    editRandom.setSeedRandomly();
}

void Tarn_Sequence::setOutput (Tarn_SequencerOutput* newOutput) noexcept
{
    output = newOutput != nullptr ? newOutput : &silentOutput;
}

//==============================================================================
void Tarn_Sequence::handleNoteTrigger (std::int64_t clock)
{
    // Latch play depends on the held set alone: keyUp leaves notes in it in that mode, so the
    // pattern runs on after the keys are released.
    const bool runs = playMode == cyclePlay
                   || arpeggiating
                   || (playMode == keyPlay && keysHeld)
                   || (playMode == latchPlay && heldCount > 0)
                   || (playMode == dawPlay && hostPlaying);

    if (runs && samplesPerStep > 0)
    {
        if (swing == 0.0f)
            straightStep (clock);
        else
            swingStep (clock);
    }

    // A jump of the clock (a host loop, a restart) must not step over the end of a note.
    const bool jumpedOver = noteSounding && (clock > noteOffPosition || clock < noteOnPosition);

    // This is outside the check for running, so a note still gets its end after play has stopped.
    // Rests set noteOffPosition too, which is how the position moves past a silent step.
    if (clock == noteOffPosition || jumpedOver)
    {
        endCurrentNote();
        advancePosition();
    }
}

void Tarn_Sequence::straightStep (std::int64_t clock)
{
    if (clock % samplesPerStep != 0)
        return;

    triggerStep (clock);
    // With 6000 samples per step, a step at clock 12000 ends about 2970 samples later.
    noteOffPosition = clock + static_cast<std::int64_t> (straightGate * static_cast<float> (samplesPerStep));
}

// Works in pairs of steps: the first falls on the even boundary and sets where the second, delayed
// one will come. With 6000 samples per step and a swing of 0.5, a pair starting at 0 has its
// second step at 6000 + 1000 = 7000.
void Tarn_Sequence::swingStep (std::int64_t clock)
{
    const auto stepLength = static_cast<double> (samplesPerStep);

    // Double precision keeps the swung positions exact however long the clock has run.
    if (clock % (2 * static_cast<std::int64_t> (samplesPerStep)) == 0)
    {
        triggerStep (clock);
        swingPosition = static_cast<std::int64_t> (static_cast<double> (clock) + stepLength + stepLength * swing / 3.0);
        // The first note may not last beyond the start of the second, or its end would come after
        // the new note had begun.
        noteOffPosition = std::min (clock + static_cast<std::int64_t> (swingGate * stepLength), swingPosition);
    }
    else if (clock == swingPosition)
    {
        triggerStep (clock);
        // The delayed note is also capped at a quarter of a second, which matters for slow steps:
        // at 48000 Hz the cap is 12000 samples.
        const double gate = std::min (static_cast<double> (straightGate) * stepLength,
                                      static_cast<double> (longestSwungGateSeconds) * sampleRate);
        noteOffPosition = static_cast<std::int64_t> (gate + static_cast<double> (clock));
    }
}

void Tarn_Sequence::triggerStep (std::int64_t clock)
{
    // Only a jump of the clock reaches a step while the last one still sounds.
    if (noteSounding)
        sendNoteOff (soundingChannel, soundingNote);

    // The clamped index serves the step array and the indicators. The arpeggio below tests the
    // unclamped position, and one outside the held set plays a rest.
    const int s = juce::jlimit (0, numSteps - 1, position);
    clearStepIndicators();
    currentStep = s;
    currentStepOn = true;

    if (arpeggiating)
    {
        // The arpeggio reaches every held key, not only the first sixteen.
        const bool held = position >= 0 && position < heldCount;
        current.note = held ? heldNotes[static_cast<size_t> (position)].note : restNote;
        current.velocity = held ? heldNotes[static_cast<size_t> (position)].velocity : 0;
        current.offset = 0;
    }
    else
    {
        const auto& step = steps[static_cast<size_t> (s)];
        current.note = static_cast<int> (step.note.getTarget());
        current.velocity = static_cast<int> (step.velocity.getTarget());
        current.offset = step.noteOffset;
    }

    const int count = seqArpMode == arpeggiatorMode && heldCount > 0 ? heldCount : length;

    if (count > 0)
    {
        // A previous position of -1, set by a reset, stays negative after the remainder and leaves
        // previousStepIndex as it was. After a backwards reset it equals length, which wraps to 0,
        // the step that comes before the last one in that direction.
        const int i = previousPosition % count;

        if (i >= 0 && i < count)
            previousStepIndex = i;
    }

    if (! arpeggiating)
    {
        push (currentStep, true);
        push (previousStepIndex, false);
    }

    // Rests are recognised before transposing, so an offset can't turn a silent step into a note.
    if (current.note <= restNote || current.velocity <= 0)
        return;

    const int note = playableNote (current.note, current.offset);

    // A step at 100 with an offset of 30 would be 130, so it stays silent, yet still takes its
    // time in the pattern.
    if (note < 0)
        return;

    output->sequencerNoteOn (current.channel, note, std::min (current.velocity, highestVelocity));
    noteSounding = true;
    soundingChannel = current.channel;
    soundingNote = note;
    noteOnPosition = clock;
}

void Tarn_Sequence::endCurrentNote()
{
    // Cleared even if no note-off follows, otherwise the jump test in handleNoteTrigger would fire
    // again on the next clock value.
    noteSounding = false;
    const int note = playableNote (current.note, current.offset);

    if (note >= 0)
        sendNoteOff (current.channel, note);
}

void Tarn_Sequence::sendNoteOff (int channel, int note)
{
    output->sequencerNoteOff (channel, note);

    // A note-off for some other pitch or channel, as stop sends for every step, leaves the flag
    // for the sounding note alone.
    if (noteSounding && note == soundingNote && channel == soundingChannel)
        noteSounding = false;
}

void Tarn_Sequence::advancePosition()
{
    previousPosition = position;

    // The arpeggio takes the number of held keys as its length, so the wrapping below runs over
    // the keys. This overwrites the pattern length set by setLength.
    if (seqArpMode == arpeggiatorMode && heldCount > 0)
    {
        length = heldCount;

        if (position >= length)
            resetPositionForDirection();
    }

    // Guards the remainder in the forwards case against a length of zero.
    if (length < 1)
        return;

    switch (direction)
    {
        case forwards:
            position = (position + 1) % length;
            break;

        case backwards:
            position = position - 1 < 0 ? length - 1 : position - 1;
            break;

        case pingPong:
            // pingPongPosition is one move ahead of position. With length 4 after resetPosition,
            // the steps run 0, 1, 2, 3, 2, 1, 0, so neither end is played twice in a row.
            position = pingPongPosition;

            if (pingPongUp)
            {
                // In host play the look-ahead isn't moved here; startFromHostPosition sets it from
                // the song position.
                if (playMode != dawPlay)
                    ++pingPongPosition;

                if (pingPongPosition >= length - 1)
                    pingPongUp = false;
            }
            else
            {
                if (playMode != dawPlay)
                    --pingPongPosition;

                if (pingPongPosition <= 0)
                    pingPongUp = true;
            }
            break;

        case randomOrder:
            // The cap keeps the product below length, so the highest index is length - 1.
            position = static_cast<int> (std::min (0.9999999f, clockRandom.nextFloat()) * static_cast<float> (length));
            break;

        default:
            break;
    }
}

// Puts position on the first step to play and previousPosition one move before it: length for
// backwards, -1 for every other direction.
void Tarn_Sequence::resetPositionForDirection() noexcept
{
    if (direction == backwards)
    {
        position = length - 1;
        previousPosition = length;
    }
    else
    {
        position = 0;
        previousPosition = -1;
    }
}

//==============================================================================
void Tarn_Sequence::keyDown (int note, int velocity, int channel)
{
    if (recording)
    {
        // Once the pattern is full, further keys are dropped before they reach the held set, so
        // keyUp ignores their release too.
        if (recordCount >= length || recordCount >= numSteps)
            return;

        setStepVelocity (velocity, recordCount);
        setStepNote (note, recordCount);
        stepChannels[static_cast<size_t> (recordCount)].store (channel);
        steps[static_cast<size_t> (recordCount)].channel = channel;

        previousStepIndex = currentStep;
        currentStep = recordCount;
        currentStepOn = true;
        push (previousStepIndex, false);
        push (currentStep, true);
        current.note = note;
        current.velocity = velocity;
        current.offset = 0;
        ++recordCount;
    }
    else if (arpeggiating)
    {
        if (heldCount == 0)
            resetPositionForDirection();
    }
    else if (playMode == keyPlay || playMode == latchPlay)
    {
        // The first step is the reference pitch. If it holds 60, pressing 64 gives every step an
        // offset of 4, and a step at 67 plays 71.
        const int offset = note - static_cast<int> (steps[0].note.getTarget());

        for (auto& step : steps)
            step.noteOffset = offset;

        // Only the first key restarts the pattern. Further keys change the transposition and leave
        // the position where it is.
        if (heldCount == 0 && playMode == keyPlay)
        {
            noteOffPosition = 0;
            swingPosition = 0;
            resetPositionForDirection();
        }
    }

    addHeldNote (note, velocity);
}

void Tarn_Sequence::keyUp (int note)
{
    if (findHeldNote (note) < 0)
        return;

    if (recording)
    {
        removeHeldNote (note);

        // Recording ends when a recorded key is released after the last step was filled, not when
        // it is pressed. Clearing the count lets the next recording start at step 0.
        if (recordCount >= length)
        {
            recordCount = 0;

            if (auto* record = valueTreeState->getParameter (ID::Record))
                record->setValueNotifyingHost (0.0f);
        }
        return;
    }

    // Returning before the removal is what latches the note.
    if (! arpeggiating && playMode == latchPlay)
        return;

    if (arpeggiating || playMode == keyPlay)
        output->releaseAllVoices();

    removeHeldNote (note);
}

void Tarn_Sequence::stop()
{
    keysHeld = false;

    if (noteSounding)
        endCurrentNote();

    // Sends a note-off for the transposed pitch of every step, so a pitch started earlier in the
    // pattern is released as well.
    for (const auto& step : steps)
    {
        const int note = playableNote (static_cast<int> (step.note.getTarget()), step.noteOffset);

        if (note >= 0)
            sendNoteOff (step.channel, note);
    }

    clearStepIndicators();
    releaseHeldNotes();
}

void Tarn_Sequence::releaseHeldNotes()
{
    for (int i = 0; i < heldCount; ++i)
        sendNoteOff (1, heldNotes[static_cast<size_t> (i)].note);

    // Emptied, never freed: the set keeps its room for every note.
    heldCount = 0;
}

void Tarn_Sequence::resetPosition()
{
    resetPositionForDirection();
    // Position 0 plays first, so the first ping-pong advance has to lead to step 1.
    pingPongPosition = 1;
    recordCount = 0;
    pingPongUp = true;
    releaseHeldNotes();
    stop();
}

void Tarn_Sequence::clearStepIndicators()
{
    for (int i = 0; i < numSteps; ++i)
        push (i, false);
}

// Maps the song position to a step. With 8 steps of 0.25 beats the pattern lasts 2 quarter notes;
// at 5.25 the quotient is 2.625, its fraction 0.625, and the step 0.625 * 2 * 4 = 5.
void Tarn_Sequence::startFromHostPosition()
{
    if (beatsPerStep <= 0.0f || length < 1)
        return;

    const float pattern = static_cast<float> (length) * beatsPerStep;
    const auto x = static_cast<float> (hostQuarterNotes / static_cast<double> (pattern));
    const float fraction = x - std::trunc (x);
    const float s = fraction * pattern * (1.0f / beatsPerStep);

    int k = std::min (static_cast<int> (s), length);

    // Rounds to the nearest step. A value of 7.6 in 8 steps becomes 8, which the next line wraps
    // to 0.
    if (s - static_cast<float> (k) > 0.5f)
        ++k;

    const int e = k < length ? k : 0;

    switch (direction)
    {
        case forwards:
            position = pingPongPosition = e;
            break;

        case pingPong:
            // On the way down the step is mirrored: 5 of 8 becomes 8 - 5 - 1 = 2.
            position = pingPongPosition = pingPongUp ? e : length - e - 1;
            break;

        case backwards:
            position = pingPongPosition = length - e - 1;
            break;

        default:
            break;
    }
}

void Tarn_Sequence::applyRequestedReset()
{
    // The exchange reads and clears the flag in one atomic step, so each request is applied once
    // and one arriving later is kept for the next call.
    if (! resetRequested.exchange (false))
        return;

    resetPositionForDirection();
    recordCount = 0;
}

//==============================================================================
void Tarn_Sequence::setDirection (int newDirection)
{
    direction = newDirection;

    switch (direction)
    {
        case pingPong:
            pingPongUp = true;
            position = 0;
            previousPosition = -1;
            break;

        case forwards:
        case backwards:
            pingPongPosition = 0;
            resetPositionForDirection();
            break;

        case randomOrder:
            pingPongPosition = 0;
            break;

        default:
            break;
    }
}

void Tarn_Sequence::setLength (int newLength) noexcept
{
    length = juce::jlimit (1, numSteps, newLength);

    // A shortened pattern could leave the position past its end, so it goes back to the starting
    // step.
    if (position >= length)
        resetPositionForDirection();
}

void Tarn_Sequence::setHostPlaying (bool playing) noexcept
{
    hostPlaying = playing;

    // The next start then climbs, and startFromHostPosition reads its step unmirrored.
    if (! playing && direction == pingPong)
        pingPongUp = true;
}

void Tarn_Sequence::clearNoteOffsets() noexcept
{
    for (auto& step : steps)
        step.noteOffset = 0;

    current.offset = 0;
}

int Tarn_Sequence::getStepChannel (int index) const noexcept
{
    if (index < 0 || index >= numSteps)
        return 1;

    return stepChannels[static_cast<size_t> (index)].load();
}

//==============================================================================
void Tarn_Sequence::setStepNote (int note, int index)
{
    if (index < 0 || index >= numSteps)
        return;

    steps[static_cast<size_t> (index)].note.setValue (static_cast<float> (note));
    writeStepParameter (ID::stepNoteIds, index, static_cast<float> (note));
}

void Tarn_Sequence::setStepVelocity (int velocity, int index)
{
    if (index < 0 || index >= numSteps)
        return;

    steps[static_cast<size_t> (index)].velocity.setValue (static_cast<float> (velocity));
    writeStepParameter (ID::stepVelocityIds, index, static_cast<float> (velocity));
}

void Tarn_Sequence::writeStepParameter (const juce::StringArray& ids, int index, float value)
{
    if (auto* parameter = valueTreeState->getParameter (ids[index]))
    {
        // The host call expects a value from 0 to 1, so the plain value is first snapped to one
        // the parameter allows and then normalised.
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    }
}

float Tarn_Sequence::readStepParameter (const juce::StringArray& ids, int index) const
{
    if (auto* value = valueTreeState->getRawParameterValue (ids[index]))
        return value->load();

    return 0.0f;
}

void Tarn_Sequence::resetSteps()
{
    // The position isn't touched here. applyRequestedReset changes it when the clock side picks
    // the flag up.
    resetRequested.store (true);

    const auto* key = valueTreeState->getRawParameterValue (ID::SequencerRandomiseKey);
    const int root = keyRootFor (key != nullptr ? static_cast<int> (key->load()) : 0);

    for (int i = 0; i < numSteps; ++i)
    {
        writeStepParameter (ID::stepNoteIds, i, static_cast<float> (resetRootNote + root));
        writeStepParameter (ID::stepVelocityIds, i, static_cast<float> (defaultStepVelocity));
    }
}

void Tarn_Sequence::shiftStepsRight()
{
    const auto* lengthValue = valueTreeState->getRawParameterValue (ID::SequencerLength);
    // The count comes from the parameter because the length field may hold the arpeggio's key
    // count.
    const int count = juce::jlimit (1, numSteps, lengthValue != nullptr ? static_cast<int> (lengthValue->load()) : numSteps);

    const float lastNote = readStepParameter (ID::stepNoteIds, count - 1);
    const float lastVelocity = readStepParameter (ID::stepVelocityIds, count - 1);

    // Runs from the end down so that each step is read before it is overwritten: A B C D becomes D
    // A B C. Steps beyond the pattern length stay as they are.
    for (int i = count - 1; i > 0; --i)
    {
        writeStepParameter (ID::stepNoteIds, i, readStepParameter (ID::stepNoteIds, i - 1));
        writeStepParameter (ID::stepVelocityIds, i, readStepParameter (ID::stepVelocityIds, i - 1));
    }

    writeStepParameter (ID::stepNoteIds, 0, lastNote);
    writeStepParameter (ID::stepVelocityIds, 0, lastVelocity);
}

void Tarn_Sequence::shiftStepsLeft()
{
    const auto* lengthValue = valueTreeState->getRawParameterValue (ID::SequencerLength);
    const int count = juce::jlimit (1, numSteps, lengthValue != nullptr ? static_cast<int> (lengthValue->load()) : numSteps);

    const float firstNote = readStepParameter (ID::stepNoteIds, 0);
    const float firstVelocity = readStepParameter (ID::stepVelocityIds, 0);

    // Runs upwards for the same reason as the right shift runs down: A B C D becomes B C D A.
    for (int i = 0; i < count - 1; ++i)
    {
        writeStepParameter (ID::stepNoteIds, i, readStepParameter (ID::stepNoteIds, i + 1));
        writeStepParameter (ID::stepVelocityIds, i, readStepParameter (ID::stepVelocityIds, i + 1));
    }

    writeStepParameter (ID::stepNoteIds, count - 1, firstNote);
    writeStepParameter (ID::stepVelocityIds, count - 1, firstVelocity);
}

void Tarn_Sequence::randomiseSteps()
{
    const auto plain = [this] (const juce::String& id, int fallback)
    {
        const auto* value = valueTreeState->getRawParameterValue (id);
        return value != nullptr ? static_cast<int> (value->load()) : fallback;
    };

    const int count = juce::jlimit (1, numSteps, plain (ID::SequencerLength, numSteps));
    const int lower = plain (ID::SequencerRandomiseLowerLimit, 21);
    const int upper = plain (ID::SequencerRandomiseUpperLimit, 128);
    const int key = plain (ID::SequencerRandomiseKey, 0);

    for (int i = 0; i < count; ++i)
    {
        // Yields 0 to 126, and a velocity of 0 makes the step a rest.
        if (! velocityLock.load())
            writeStepParameter (ID::stepVelocityIds, i, static_cast<float> (editRandom.nextInt (highestVelocity)));

        if (! noteLock.load())
            writeStepParameter (ID::stepNoteIds, i,
                                static_cast<float> (randomNote (lower, upper, keyRootFor (key), scaleTypeFor (key), editRandom)));
    }
}

// Draws a note from lower up to upper - 1, then moves notes outside the scale to a neighbour using
// the correction table. In major with root 2, a drawn 65 is 3 above the root, where the entry is
// 1, so it becomes 66.
int Tarn_Sequence::randomNote (int lower, int upper, int keyRoot, ScaleType type, juce::Random& random)
{
    // nextInt needs a positive range, so equal or reversed limits give the lower one.
    if (upper <= lower)
        return lower;

    int n = lower + random.nextInt (upper - lower);
    const int p = n % 12;
    int d = p - keyRoot;

    if (d < 0)
        d += 12;

    // Copied by value, since the cases below change entries for this one note.
    auto table = scaleTables[static_cast<size_t> (juce::jlimit (0, 3, static_cast<int> (type)))];
    const auto entry = [&table, d] { return table[static_cast<size_t> (juce::jlimit (0, 15, d))]; };

    switch (type)
    {
        case majorScale:
            if (p == 6)
                table[11] = 1;

            // These pitch classes are corrected downwards and the others upwards. With root 9, a
            // drawn 67 is 10 above the root and moves down to 66.
            if (isOneOf (p, { 2, 4, 7, 9, 11 }))
                n -= entry();
            else
                n += entry();
            break;

        case harmonicMinorScale:
            if (p == 6)
                table[11] = 1;

            if (isOneOf (p, { 0, 2, 4, 7, 9, 11 }))
            {
                // This branch subtracts, so both signs are flipped to keep the same targets as
                // adding: 9 above the root still goes down to 8, and 10 still goes up to 11.
                table[9] = 1;
                table[10] = -1;
                n -= entry();
            }
            else
            {
                n += entry();
            }
            break;

        case naturalMinorScale:
        case melodicMinorScale:
        default:
            n += entry();
            break;
    }

    // Notes past the top are redrawn from 104 to 123, and those at 21 or below from 26 to 45.
    if (n >= 128)
        return 123 - random.nextInt (20);

    if (n <= 21)
        return 26 + random.nextInt (20);

    return n;
}

//==============================================================================
void Tarn_Sequence::addHeldNote (int note, int velocity) noexcept
{
    const int found = findHeldNote (note);

    if (found >= 0)
    {
        heldNotes[static_cast<size_t> (found)].velocity = velocity;
        return;
    }

    if (heldCount >= heldNoteCapacity)
        return;

    int at = heldCount;

    // Shifts higher notes up one place to open the gap: adding 64 to 60, 67 moves 67 and gives 60,
    // 64, 67.
    while (at > 0 && heldNotes[static_cast<size_t> (at - 1)].note > note)
    {
        heldNotes[static_cast<size_t> (at)] = heldNotes[static_cast<size_t> (at - 1)];
        --at;
    }

    heldNotes[static_cast<size_t> (at)] = { note, velocity };
    ++heldCount;
}

bool Tarn_Sequence::removeHeldNote (int note) noexcept
{
    const int found = findHeldNote (note);

    if (found < 0)
        return false;

    // Closes the gap by moving later notes down, which keeps the pitch order that addHeldNote
    // relies on.
    for (int i = found; i < heldCount - 1; ++i)
        heldNotes[static_cast<size_t> (i)] = heldNotes[static_cast<size_t> (i + 1)];

    --heldCount;
    return true;
}

int Tarn_Sequence::findHeldNote (int note) const noexcept
{
    for (int i = 0; i < heldCount; ++i)
        if (heldNotes[static_cast<size_t> (i)].note == note)
            return i;

    return -1;
}

} // namespace Tarnex

/*
 * Plays a sixteen-step pattern or arpeggiates held keys, one sample at a time, and reports notes,
 * pressure, macros and step changes to its listeners. Each block, processNextBlock reads the MIDI
 * first, then lets tick run for every sample while the transport or the held keys allow it. At the
 * start of a step tick opens it through startStep, arpeggiatorStep or chordStep, and later in the
 * step it closes what was opened. These paths share stepCounter, samplesIntoStep, notePlaying and
 * the sounding flags, which pair note-offs with note-ons. Recording bypasses the clock and uses
 * stepCounter as the write position instead.
 */
#include "dunmoor/sequencer/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor
{

namespace
{
constexpr std::array<float, Sequencer::numRates> rateTableBeats {
    4.0f, 3.0f, 8.0f / 3.0f, 2.0f, 1.5f, 4.0f / 3.0f, 1.0f, 0.75f,
    2.0f / 3.0f, 0.5f, 0.375f, 1.0f / 3.0f, 0.25f, 0.1875f, 1.0f / 6.0f, 0.125f
};

// Membership of each semitone above the root: Major, Minor, Harmonic, Melodic.
constexpr bool scaleRows[Sequencer::numScaleRows][12] {
    { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 },
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 },
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1 },
    { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1 },
};

// Has to keep pointing at the 1.0 entry of the table above if entries are added or moved.
constexpr int defaultRateIndex = 6; // "1/4", the default of SeqRate
constexpr int outputChannel = 1;

// Expects scaleValue of at least 1; callers deal with 0, which means no scale. Value 3 gives row 0
// and root 2, so note 61 is (61 - 2) % 12 = 11 above the root, which the major row contains. The
// second modulo keeps the index positive for notes below the root.
bool inScaleRow (int note, int scaleValue) noexcept
{
    const int row = (scaleValue - 1) / 12;
    const int root = (scaleValue - 1) % 12;
    return scaleRows[row][((note - root) % 12 + 12) % 12];
}

// Takes a long long so that callers can add transpose and octaves to an unchecked step note
// without overflowing before the limit is applied.
int clampNote (long long note) noexcept
{
    return static_cast<int> (juce::jlimit (0LL, 127LL, note));
}

float clampUnit (float value) noexcept
{
    return value >= 0.0f ? juce::jmin (value, 1.0f) : 0.0f; // NaN gives 0
}
} // namespace

//==============================================================================
void Sequencer::Listener::noteOn (int, int, float, int, int) {}
void Sequencer::Listener::noteOff (int, int, float, int) {}
void Sequencer::Listener::polyPressure (int, int, float) {}
void Sequencer::Listener::channelPressure (int, float) {}
void Sequencer::Listener::macroValueChanged (float, int, int) {}
void Sequencer::Listener::stepRecorded (int, int, float) {}
void Sequencer::Listener::recordingFinished() {}
void Sequencer::Listener::stepChanged (int, bool) {}

//==============================================================================
template <typename Element>
bool Sequencer::NoteList<Element>::add (const Element& e) noexcept
{
    // A full list refuses the newcomer and keeps what it has, so adding never allocates on the
    // audio thread.
    if (count >= noteListCapacity)
        return false;

    items[static_cast<size_t> (count++)] = e;
    return true;
}

// A xorshift generator returning 15 bits, 0 to 32767, so dividing by 32768 always gives less than
// 1. The state must never be 0, since shifts and exclusive-ors of 0 stay 0 and every draw would be
// the same.
int Sequencer::Random15::next() noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int> ((state >> 9) & 0x7fffu);
}

//==============================================================================
Sequencer::Sequencer()
{
    sampleRate = 44100.0f;
    initialiseRateTable();

    for (int step = 0; step < numSteps; ++step)
    {
        // A note of -1 is a rest: startStep plays only notes from 0 up, so a new pattern is silent
        // until notes are written.
        SequencerBase::setStepNote (-1, step);
        SequencerBase::setStepVelocity (0.7f, step);
        SequencerBase::setStepGate (0.5f, step);
    }

    // A step nobody has written plays: an unset probability would otherwise silence it.
    probabilityLane.fill (1.0f);

    setRate (defaultRateIndex);
}

Sequencer::~Sequencer() = default;

void Sequencer::addListener (Listener* listener)
{
    listeners.add (listener); // ListenerList ignores duplicates
}

void Sequencer::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
void Sequencer::reset()
{
    // Sent first, while currentStep still names the step that listeners show as playing.
    listeners.call ([this] (Listener& l) { l.stepChanged (currentStep, false); });

    octaveOffset = 0;
    previousStepSlides = false;
    stepPlayedSinceReset = false;
    pressedKeys.clear();

    // If the current step slides, endStep parks its note in slidingNotes rather than releasing it.
    // That is why releaseAllSliding has to follow further down; without it the note would hang
    // after a stop.
    endStep();

    samplesIntoStep = 0;
    stepCounter = 0;
    transpose = 0;
    notePressure.fill (0.0f);
    usesChannelPressure = false;

    releaseChord();
    releaseAllSliding();

    // Both macros go back to zero with a ramp of one sample, so the last step's modulation does
    // not outlive the pattern.
    listeners.call ([] (Listener& l) { l.macroValueChanged (0.0f, 0, 1); });
    listeners.call ([] (Listener& l) { l.macroValueChanged (0.0f, 1, 1); });
}

void Sequencer::processNextBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead,
                                  int numSamples, int startSample)
{
    // While disabled, the MIDI buffer passes through untouched.
    if (! enabled)
        return;

    // Events raised before the first sample (tempo change, host stop, idle reset) are stamped
    // at the start of this stretch.
    sampleOffset = startSample;

    if (recording)
    {
        // Recording moves on with key presses, not with time, so neither the host position nor the
        // sample loop is used here.
        handleIncomingMidi (midi);
        return;
    }

    if (! followsHostTransport())
        setTempo (standaloneTempo);

    handleIncomingMidi (midi);

    // A block may be handled in several stretches; the host position is read only for the one that
    // begins the block.
    if (startSample == 0)
        syncToPlayHead (playHead);

    // A step length below one sample would make every sample a step boundary, so nothing runs
    // then. Modes that use keys run while one is held; otherwise the host's play state decides, or
    // the pattern runs freely when no host is followed.
    const bool runs = stepLength >= 1
                   && (usesHeldNotes() ? ! heldNotes.isEmpty()
                                       : (followsHostTransport() ? hostPlaying : true));

    if (runs)
    {
        // Cycle under a host takes the step count from the host position at each block.
        const bool countsSteps = ! followsHostTransport() || usesHeldNotes();

        for (int i = 0; i < numSamples; ++i)
        {
            if (samplesIntoStep >= stepLength)
            {
                samplesIntoStep = 0;

                // The wrap is tested right after the increment, so stepCounter stays below
                // counterWrap. When countsSteps is false the increment is not evaluated at all.
                if (countsSteps && ++stepCounter >= counterWrap)
                    stepCounter = 0;
            }

            // Set before tick, because the notes sent from inside it take their position in the
            // block from this member.
            sampleOffset = startSample + i;
            tick();
            ++samplesIntoStep;
        }
    }
    else if (stopPending)
    {
        // A pending stop is carried out only in a block that does not run. If the last key is
        // released and another pressed within one block, the held list is no longer empty by then
        // and the pattern carries on without a reset.
        reset();
        stopPending = false;
    }
}

void Sequencer::start (bool shouldBeEnabled)
{
    // Forgets the held keys as well as resetting, so after a mode change a key has to be pressed
    // again before it counts. clearQuick keeps the array's storage.
    enabled = shouldBeEnabled;
    heldNotes.clearQuick();
    arpeggioNotes.clear();
    reset();
}

void Sequencer::start()
{
    start (enabled);
}

void Sequencer::setSampleRate (float newSampleRate)
{
    // An unusable rate is ignored and the previous one stays in force.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0f)
        sampleRate = newSampleRate;

    setRate (rateIndex);
}

//==============================================================================
void Sequencer::setStepNote (int note, int step)
{
    // Only the step index is checked. The note is stored as given, since startStep limits it once
    // transpose and octave have been added.
    if (step >= 0 && step < numSteps)
        SequencerBase::setStepNote (note, step);
}

void Sequencer::setStepGate (float gate, int step)
{
    if (step >= 0 && step < numSteps)
        SequencerBase::setStepGate (gate, step);
}

void Sequencer::setStepVelocity (float velocity, int step)
{
    if (step >= 0 && step < numSteps)
        SequencerBase::setStepVelocity (velocity, step);
}

void Sequencer::setStepAccent (bool accent, int step)
{
    if (step >= 0 && step < numSteps)
        accentLane[static_cast<size_t> (step)] = accent;
}

void Sequencer::setStepSlide (bool slide, int step)
{
    if (step >= 0 && step < numSteps)
        slideLane[static_cast<size_t> (step)] = slide;
}

void Sequencer::setStepProbability (float probability, int step)
{
    if (step >= 0 && step < numSteps)
        probabilityLane[static_cast<size_t> (step)] = probability;
}

void Sequencer::setStepMacro (int macroIndex, float value, int step)
{
    if (step < 0 || step >= numSteps || macroIndex < 0 || macroIndex > 1)
        return;

    (macroIndex == 0 ? macro1Lane : macro2Lane)[static_cast<size_t> (step)] = value;
}

//==============================================================================
void Sequencer::setMode (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    // Set before any reset, because endStep treats a sliding step differently when the arpeggiator
    // is on: it then releases the notes at once and parks none.
    arpeggiator = mode == arpeggiatorMode;

    if (arpeggiator)
    {
        reset();
        arpeggioCounter = 0;
        listeners.call ([this] (Listener& l) { l.stepChanged (currentStep, false); });
    }
    else
    {
        arpeggioDirectionUp = false;
    }

    start (mode != offMode);
}

void Sequencer::setKeyState (int newKeyState)
{
    keyState = juce::jlimit (0, 2, newKeyState);

    // Any state but hold drops the held keys, even those still down, and the pattern stops unless
    // it can run without keys.
    if (keyState != keyStateHold)
        clearHeldNotes();

    // startStep refreshes transpose only in modes that use held keys, so a value left from the
    // last key would otherwise shift the cycling pattern for good.
    if (keyState == keyStateCycle)
        transpose = 0;
}

void Sequencer::setSequencerPlayMode (int mode)   { sequencerPlayMode = mode; }
void Sequencer::setArpeggiatorPlayMode (int mode) { arpeggiatorPlayMode = mode; }

void Sequencer::setHoldLatch (bool shouldHold)
{
    if (shouldHold == holdLatch)
        return;

    holdLatch = shouldHold;

    if (holdLatch)
        return;

    // With no key down, everything held was there only because of the latch, so it all goes.
    if (pressedKeys.isEmpty())
    {
        clearHeldNotes();
        return;
    }

    const auto isPressed = [this] (int key)
    {
        return std::find (pressedKeys.begin(), pressedKeys.end(), key) != pressedKeys.end();
    };

    // Keeps just the keys still down: with 60, 64 and 67 latched and only 64 pressed, 64 remains.
    // Counting down means a removal does not shift entries yet to be visited.
    for (int i = heldNotes.size(); --i >= 0;)
        if (! isPressed (heldNotes.getReference (i).note))
            heldNotes.remove (i);

    if (heldNotes.isEmpty())
        stopPending = true;

    updateArpeggioNotes();
}

void Sequencer::setRecording (bool shouldRecord)
{
    if (shouldRecord)
    {
        recording = true;
        // Closes the step that was playing before recording takes over stepCounter, which then
        // starts at step 0.
        endStep();
        stepCounter = 0;
        return;
    }

    recording = false;

    // Any step may still be shown as active after recording, so all of them are switched off.
    for (int step = 0; step < numSteps; ++step)
        listeners.call ([step] (Listener& l) { l.stepChanged (step, false); });
}

void Sequencer::setSwing (float fractionOfStep)
{
    // Limited to half a step; a negative or NaN value fails the comparison and gives 0.
    swing = fractionOfStep >= 0.0f ? juce::jmin (fractionOfStep, 0.5f) : 0.0f;
}

void Sequencer::setAccentStrength (float strength)            { accentStrength = clampUnit (strength); }
void Sequencer::setArpeggiatorProbability (float probability) { arpeggiatorProbability = clampUnit (probability); }

void Sequencer::setOctaveRange (int range)
{
    octaveRange = juce::jlimit (-2, 2, range);

    // With a range of 0 stepOctave changes nothing, so an offset reached earlier would stay in
    // place if it were not cleared here.
    if (octaveRange == 0)
        octaveOffset = 0;
}

void Sequencer::setScale (int scaleValue) { scale = juce::jlimit (0, maxScaleValue, scaleValue); }

void Sequencer::setLoopStart (int start)
{
    // The start is the first step played, 0 to 15, while the end is exclusive, 1 to 16. Both
    // setters recompute the length, since the modulo arithmetic in prepareStep depends on it.
    loopStartStep = juce::jlimit (0, numSteps - 1, start);
    updateLoopLength();
}

void Sequencer::setLoopEnd (int end)
{
    loopEndStep = juce::jlimit (1, numSteps, end);
    updateLoopLength();
}

void Sequencer::updateLoopLength() noexcept
{
    loopLength = loopLengthFor (loopStartStep, loopEndStep);
}

void Sequencer::setStandaloneTempo (double newBpm)
{
    if (std::isfinite (newBpm) && newBpm > 0.0)
        standaloneTempo = newBpm;
}

// 0 accepts every channel, as isMidiChannel shows.
void Sequencer::setMidiChannel (int channel) { inputChannel = juce::jlimit (0, 16, channel); }

void Sequencer::setStepCount (int count)
{
    // The second modulo brings negative counts into range: -1 becomes counterWrap - 1.
    stepCounter = (count % counterWrap + counterWrap) % counterWrap;
}

Sequencer::Step Sequencer::getStep (int step) const noexcept
{
    if (step < 0 || step >= numSteps)
        return {};

    const auto i = static_cast<size_t> (step);
    Step s;
    s.note = noteLane[step];
    s.gate = gateLane[step];
    s.velocity = velocityLane[step];
    s.accent = accentLane[i];
    s.slide = slideLane[i];
    s.probability = probabilityLane[i];
    s.macro1 = macro1Lane[i];
    s.macro2 = macro2Lane[i];
    return s;
}

//==============================================================================
float Sequencer::rateInBeats (int index) noexcept
{
    return index >= 0 && index < numRates ? rateTableBeats[static_cast<size_t> (index)] : 0.0f;
}

int Sequencer::loopLengthFor (int start, int end) noexcept
{
    start = juce::jlimit (0, numSteps - 1, start);
    end = juce::jlimit (1, numSteps, end);

    // Equal markers mean the whole pattern, so the length is never 0 and can safely divide. A
    // start past the end wraps round: start 12 and end 4 give 4 + 16 - 12 = 8 steps, 12 to 15 and
    // then 0 to 3.
    if (start == end)
        return numSteps;

    return start < end ? end - start : end + numSteps - start;
}

bool Sequencer::isInScale (int note, int scaleValue) noexcept
{
    scaleValue = juce::jlimit (0, maxScaleValue, scaleValue);
    return scaleValue == 0 || inScaleRow (note, scaleValue);
}

int Sequencer::quantiseToScale (int note, int scaleValue) noexcept
{
    note = juce::jlimit (0, 127, note);
    scaleValue = juce::jlimit (0, maxScaleValue, scaleValue);

    if (scaleValue == 0 || inScaleRow (note, scaleValue))
        return note;

    // Every row holds seven of twelve semitones, so a neighbour lies within two steps.
    int nearest = note;
    // Searches outwards and tries the upper neighbour first, so a tie goes up: note 61 with value
    // 1 becomes 62, though 60 is just as near.
    for (int c = 1; c < 12; ++c)
    {
        if (inScaleRow (note + c, scaleValue)) { nearest = note + c; break; }
        if (inScaleRow (note - c, scaleValue)) { nearest = note - c; break; }
    }

    // At the ends of the note range take the neighbour on the inside.
    const int direction = nearest > 127 ? -1 : (nearest < 0 ? 1 : 0);
    // Note 127 with value 7 is one semitone above a root, so the search finds 128. Going down
    // instead gives 126, which is in the scale and in range.
    if (direction != 0)
        for (int c = 1; c < 12; ++c)
            if (inScaleRow (note + direction * c, scaleValue))
                return note + direction * c;

    return nearest;
}

//==============================================================================
void Sequencer::sendNoteOn (int channel, int note, float velocity, int offset)
{
    // After a sliding step the pitch takes the new step's whole gate to arrive; otherwise the
    // glide is a single sample. prepareStep therefore has to work out gateLength before the note
    // is sent.
    const int glide = previousStepSlides ? gateLength : 1;
    listeners.call ([=] (Listener& l) { l.noteOn (channel, note, velocity, offset, glide); });
}

void Sequencer::sendNoteOff (int channel, int note, float velocity, int offset)
{
    listeners.call ([=] (Listener& l) { l.noteOff (channel, note, velocity, offset); });
}

void Sequencer::sendPolyPressure (int channel, int note, float pressure)
{
    listeners.call ([=] (Listener& l) { l.polyPressure (channel, note, pressure); });
}

void Sequencer::sendChannelPressure (int channel, float pressure)
{
    listeners.call ([=] (Listener& l) { l.channelPressure (channel, pressure); });
}

void Sequencer::playNoteOn (int note, float velocity)
{
    // Marks the note as owed a note-off; releaseNote acts only on notes marked here.
    sounding[static_cast<size_t> (note)] = true;
    sendNoteOn (outputChannel, note, velocity, sampleOffset);
}

void Sequencer::releaseNote (int note)
{
    // A rest or skipped step leaves currentNote at an earlier note, and slide lists may name notes
    // already ended. This test makes such calls harmless and keeps note-offs from being sent
    // twice.
    if (note < 0 || note > 127 || ! sounding[static_cast<size_t> (note)])
        return;

    sounding[static_cast<size_t> (note)] = false;
    sendNoteOff (outputChannel, note, 0.0f, sampleOffset);
}

void Sequencer::releaseAllSliding()
{
    for (const int note : slidingNotes)
        releaseNote (note);

    slidingNotes.clear();
}

void Sequencer::sendPressureFor (int note, int pressureKey)
{
    // Channel pressure has one value for all notes, kept in slot 0; otherwise the slot belongs to
    // the key given. The key is passed apart from the note because the sounding note may have been
    // transposed or quantised.
    if (usesChannelPressure)
        sendChannelPressure (outputChannel, notePressure[0]);
    else
        sendPolyPressure (outputChannel, note, notePressure[static_cast<size_t> (juce::jlimit (0, 127, pressureKey))]);
}

//==============================================================================
void Sequencer::addHeldNote (int note, float velocity)
{
    SequencerBase::addHeldNote (note, velocity);
    updateArpeggioNotes();
}

void Sequencer::removeHeldNote (int note)
{
    // With the latch on, the arpeggiator keeps released keys until setHoldLatch turns it off.
    if (arpeggiator && holdLatch)
        return;

    for (int i = heldNotes.size(); --i >= 0;)
        if (heldNotes.getReference (i).note == note)
            heldNotes.remove (i);

    // Only requests the stop; processNextBlock performs it after the whole buffer has been read.
    if (heldNotes.isEmpty())
        stopPending = true;

    updateArpeggioNotes();
}

void Sequencer::clearHeldNotes()
{
    heldNotes.clearQuick();
    stopPending = true;
    updateArpeggioNotes();
}

void Sequencer::updateArpeggioNotes()
{
    if (! arpeggiator)
        return;

    arpeggioNotes.clear();
    for (const auto& held : heldNotes)
        arpeggioNotes.add (held);

    // The arpeggio runs by pitch, but heldNotes itself stays unsorted, because its first and last
    // entries are read as the oldest and newest key.
    std::sort (arpeggioNotes.items.begin(), arpeggioNotes.items.begin() + arpeggioNotes.count,
               [] (const HeldNote& a, const HeldNote& b) { return a.note < b.note; });
}

int Sequencer::newestHeldKey() const noexcept
{
    return heldNotes.isEmpty() ? 0 : heldNotes.getLast().note;
}

//==============================================================================
void Sequencer::tick()
{
    // Only odd steps are delayed: with a step of 1000 samples and a swing of 0.25, they start at
    // sample 250 and even ones at 0.
    swingOffset = swing > 0.0f && (stepCounter & 1) != 0
                    ? static_cast<int> (static_cast<float> (stepLength) * swing)
                    : 0;

    if (samplesIntoStep == swingOffset)
    {
        if (! arpeggiator)
            startStep();
        else if (! heldNotes.isEmpty())
            arpeggiatorPlayMode == arpChord ? chordStep() : arpeggiatorStep();

        return;
    }

    if (! arpeggiator)
    {
        // The gate counts from the swung start but has to end inside the step. With 1000 samples,
        // a start at 250 and a gate of 999, the sum 1249 is cut to 999, so the step is closed
        // before the next one opens.
        if (samplesIntoStep == juce::jmin (stepLength - 1, gateStart + gateLength))
            endStep();

        return;
    }

    // The arpeggiator's gate is half a step, counted from the unswung step boundary.
    if (samplesIntoStep == static_cast<int> (std::lround (static_cast<double> (stepLength) * 0.5)))
    {
        if (arpeggiatorPlayMode == arpChord)
        {
            releaseChord();
        }
        else if (skipNoteOff)
        {
            // The skipped step started no note, so its release point only uses up the flag.
            skipNoteOff = false;
        }
        else
        {
            releaseNote (currentNote);
            notePlaying = false;
        }
    }
}

void Sequencer::startStep()
{
    if (notePlaying)
        return;

    if (samplesIntoStep == swingOffset)
    {
        prepareStep();

        // Transposes so that step 0's note lands on the newest key: with 48 in step 0 and key 60
        // held, the shift is 12 and a step holding 51 sounds as 63. The reference is step 0 even
        // when the loop starts elsewhere.
        if (usesHeldNotes())
            transpose = (heldNotes.isEmpty() ? 0 : heldNotes.getLast().note) - noteLane[0];

        listeners.call ([this] (Listener& l) { l.stepChanged (currentStep, true); });
    }

    gateStart = samplesIntoStep;

    // A zero gate, a failed draw or a negative note each make the step a rest. The gate is tested
    // first, so a step with none uses up no random number.
    if (getStepGate() > 0.0f
        && ! isSkippedByProbability (currentLaneValue (probabilityLane))
        && getStepNote() >= 0)
    {
        // Octave and transpose come before the scale, so the note that finally sounds is the one
        // that fits it.
        int note = clampNote (static_cast<long long> (getStepNote()) + transpose + 12LL * octaveOffset);
        if (scale > 0)
            note = quantiseToScale (note, scale);
        currentNote = note;

        playNoteOn (currentNote, applyAccent (getStepVelocity()));
        sendPressureFor (currentNote, newestHeldKey());

        const int ramp = previousStepSlides ? gateLength : 1;
        const float macro1 = applyAccent (currentLaneValue (macro1Lane));
        const float macro2 = applyAccent (currentLaneValue (macro2Lane));
        listeners.call ([=] (Listener& l) { l.macroValueChanged (macro1, 0, ramp); });
        listeners.call ([=] (Listener& l) { l.macroValueChanged (macro2, 1, ramp); });
    }

    // Also for a rest or a skipped step, so that endStep runs at the gate end.
    notePlaying = true;
}

void Sequencer::prepareStep()
{
    listeners.call ([this] (Listener& l) { l.stepChanged (currentStep, false); });

    // Read before currentStep moves on, so it describes the step being left. After a reset
    // currentStep still names an old step, and stepPlayedSinceReset keeps that one from causing a
    // glide.
    previousStepSlides = stepPlayedSinceReset && currentStepSlides();
    stepPlayedSinceReset = true;

    const int k = stepCounter;
    const int length = loopLength;
    const int first = loopStartStep;
    const int end = loopEndStep;

    const auto forwardStep = [&] { return (k % length + first) % numSteps; };
    const auto backwardStep = [&]
    {
        // With start 12 and end 4 the length is 8: k = 0 gives step 3, k = 4 gives -1, which wraps
        // to 15, and k = 7 gives 12.
        const int s = (end - k % length - 1) % numSteps;
        return s < 0 ? s + numSteps : s;
    };

    bool octaveTrigger = false;

    switch (sequencerPlayMode)
    {
        case forwards:
            currentStep = forwardStep();
            octaveTrigger = currentStep == first;
            break;

        case backwards:
            currentStep = backwardStep();
            octaveTrigger = currentStep == end - 1;
            break;

        case forwardsBackwards:
        {
            // Odd passes run backwards. A loop of steps 0 to 3 plays 0 1 2 3 3 2 1 0, so the
            // turning steps sound twice, and the octave moves only when a forward pass begins.
            const bool backwardPass = ((k / length) & 1) != 0;
            currentStep = backwardPass ? backwardStep() : forwardStep();
            octaveTrigger = ! backwardPass && currentStep == first;
            break;
        }

        case randomOrder:
            // Draws 0 to 15 and folds it into the loop: with length 8 and start 12, a draw of 13
            // gives 5, and 5 + 12 wraps to step 1.
            currentStep = (numSteps * random.next() / 32768 % length + first) % numSteps;
            octaveTrigger = k % length == 0;
            break;

        default:
            break;
    }

    // The first step after a reset has k = 0 and plays in the base octave.
    if (octaveTrigger && k > 0)
        stepOctave();

    computeGateLength();
}

int Sequencer::computeGateLength()
{
    // A sliding step ignores its own gate and fills the step. Otherwise 1000 samples at 0.5 give
    // 499, and a length under one sample is raised to 1.
    const float gate = currentStepSlides() ? 1.0f : getStepGate();
    const float samples = static_cast<float> (stepLength) * gate - 1.0f;

    // Truncation; a NaN or huge gate is held to the step, which tick() caps anyway.
    gateLength = samples >= 1.0f ? static_cast<int> (juce::jmin (samples, static_cast<float> (stepLength))) : 1;
    return gateLength;
}

void Sequencer::endStep()
{
    if (! arpeggiator && currentStepSlides())
    {
        // The note keeps sounding into the next step, which glides from it.
        if (std::find (slidingNotes.begin(), slidingNotes.end(), currentNote) == slidingNotes.end())
            slidingNotes.add (currentNote);

        // The step is closed although its note still sounds; otherwise startStep would refuse to
        // open the next one.
        notePlaying = false;
        return;
    }

    // The end of a slide chain ends every note it kept sounding, each once.
    releaseAllSliding();
    releaseNote (currentNote);
    notePlaying = false;
}

bool Sequencer::currentStepSlides() const noexcept
{
    return currentStep >= 0 && currentStep < numSteps && slideLane[static_cast<size_t> (currentStep)];
}

float Sequencer::currentLaneValue (const std::array<float, numSteps>& lane) const noexcept
{
    return currentStep >= 0 && currentStep < numSteps ? lane[static_cast<size_t> (currentStep)] : 0.0f;
}

float Sequencer::getStepGate()
{
    return arpeggiator ? 0.5f : SequencerBase::getStepGate();
}

bool Sequencer::isSkippedByProbability (float probability)
{
    if (probability >= 1.0f)
        return false;

    if (! (probability > 0.0f))
        return true; // 0 (or NaN) never plays

    // At 0.25 the draws 0 to 8191 play and those from 8192 up are skipped.
    return static_cast<double> (random.next()) / 32768.0 >= static_cast<double> (probability);
}

float Sequencer::applyAccent (float value) const noexcept
{
    if (arpeggiator || ! (currentStep >= 0 && currentStep < numSteps) || ! accentLane[static_cast<size_t> (currentStep)])
        return value;

    // An accent raises velocity and macros alike: at strength 0.4 a value of 0.5 becomes 0.7. The
    // result is held to 1.
    return juce::jlimit (0.0f, 1.0f, value * (1.0f + accentStrength));
}

void Sequencer::stepOctave()
{
    if (octaveRange > 0)
    {
        // A range of 2 goes 0, 1, 2 and back to 0; a negative range does the same downwards.
        if (++octaveOffset > octaveRange)
            octaveOffset = 0;
    }
    else if (octaveRange < 0)
    {
        if (--octaveOffset < octaveRange)
            octaveOffset = 0;
    }
}

//==============================================================================
void Sequencer::advanceArpeggiator()
{
    const int size = arpeggioNotes.count;
    if (size == 0)
        return;

    if (stepCounter == 1)
    {
        // The second step continues from the key struck first.
        const int firstKey = heldNotes.isEmpty() ? -1 : heldNotes.getFirst().note;
        for (int i = 0; i < size; ++i)
        {
            if (arpeggioNotes.items[static_cast<size_t> (i)].note == firstKey)
            {
                // With keys struck in the order 64, 60, 67 the sorted list is 60, 64, 67. The
                // first key sits at index 1, so the counter becomes 2 and an upward arpeggio goes
                // on to 67. If the first key is the highest, the wrap below takes over.
                arpeggioCounter = i + 1;
                break;
            }
        }
    }
    else
    {
        ++arpeggioCounter;
    }

    if (arpeggioCounter > size - 1)
    {
        arpeggioCounter = 0;
        // Each wrap turns the direction, which the up-down mode reads. Three notes therefore go 0
        // 1 2 2 1 0, with the end notes repeated, and the octave moves only when an upward pass
        // begins.
        arpeggioDirectionUp = ! arpeggioDirectionUp;
    }

    const int c = arpeggioCounter;
    bool octaveTrigger = false;

    switch (arpeggiatorPlayMode)
    {
        case arpUp:
            arpeggioIndex = c;
            octaveTrigger = c == 0;
            break;

        case arpDown:
            arpeggioIndex = size - c - 1;
            octaveTrigger = c == 0;
            break;

        case arpUpDown:
            arpeggioIndex = arpeggioDirectionUp ? c : size - c - 1;
            octaveTrigger = c == 0 && arpeggioDirectionUp;
            break;

        case arpRandom:
            // The draw stays below 32768, so the index is 0 to size - 1. The counter still runs,
            // only to mark when a pass is complete and the octave may change.
            arpeggioIndex = size * random.next() / 32768;
            octaveTrigger = c % size == 0;
            break;

        default:
            break;
    }

    if (octaveTrigger && stepCounter > 0)
        stepOctave();
}

void Sequencer::arpeggiatorStep()
{
    if (notePlaying)
        return;

    if (samplesIntoStep == swingOffset)
        advanceArpeggiator();

    gateStart = samplesIntoStep;

    if (isSkippedByProbability (arpeggiatorProbability))
    {
        skipNoteOff = true;
        return;
    }

    // The play mode may leave the index untouched and the list may have shrunk, so it is checked
    // before use.
    const bool inRange = arpeggioIndex >= 0 && arpeggioIndex < arpeggioNotes.count;
    const HeldNote entry = inRange ? arpeggioNotes.items[static_cast<size_t> (arpeggioIndex)] : HeldNote {};

    currentNote = clampNote (static_cast<long long> (entry.note) + 12LL * octaveOffset);
    playNoteOn (currentNote, entry.velocity);
    sendPressureFor (currentNote, entry.note);
    notePlaying = true;
}

void Sequencer::chordStep()
{
    if (notePlaying)
        return;

    arpeggioCounter = 0;
    gateStart = samplesIntoStep;
    chordNotes.clear();

    for (const auto& entry : arpeggioNotes)
    {
        // Each note has its own draw, so a probability below 1 thins the chord and does not just
        // drop it whole.
        if (isSkippedByProbability (arpeggiatorProbability))
            continue;

        const int note = clampNote (static_cast<long long> (entry.note) + 12LL * octaveOffset);
        playNoteOn (note, entry.velocity);
        sendPressureFor (note, note);
        currentNote = note;
        // Stores the pitch as sent, since stepOctave changes the offset below and releaseChord
        // could no longer work it out from the held key.
        chordNotes.add ({ note, entry.velocity });
    }

    stepOctave();
    notePlaying = true;
}

void Sequencer::releaseChord()
{
    for (const auto& entry : chordNotes)
        releaseNote (entry.note);

    chordNotes.clear();
    notePlaying = false;
}

//==============================================================================
void Sequencer::handleIncomingMidi (juce::MidiBuffer& midi)
{
    if (usesHeldNotes() || recording)
    {
        // Raw bytes: copying a long system-exclusive event into a MidiMessage would allocate.
        for (const auto metadata : midi)
        {
            const auto* data = metadata.data;
            if (metadata.numBytes < 2)
                continue;

            const int status = data[0];
            // System messages carry no channel and are skipped; for the rest the low four bits
            // plus one give the channel from 1 to 16.
            if (status >= 0xf0 || ! isMidiChannel ((status & 0x0f) + 1))
                continue;

            const int type = status & 0xf0;

            // Channel pressure is only two bytes long, so it has to be handled before the test for
            // a third byte. The latest kind of pressure message received decides which kind is
            // sent.
            if (type == 0xd0)
            {
                usesChannelPressure = true;
                notePressure[0] = static_cast<float> (data[1] & 0x7f);
                continue;
            }

            if (metadata.numBytes < 3)
                continue;

            const int key = data[1] & 0x7f;
            const int value = data[2] & 0x7f;
            const float velocity = static_cast<float> (value) / 127.0f;

            if (type == 0x90 && value > 0)
            {
                pressedKeys.add (key);
                addHeldNote (key, velocity);

                if (recording)
                {
                    // The key that ends a recording makes this false and is therefore not echoed.
                    // It is already in the held list, though, so recordStep sends a note-off for
                    // it too.
                    recording = recordStep (key, velocity);

                    // Let the player hear what is recorded; on the channel the sequencer
                    // plays on, so that the note-offs ending a recording match.
                    if (recording)
                    {
                        const int position = metadata.samplePosition;
                        listeners.call ([=] (Listener& l) { l.noteOn (outputChannel, key, velocity, position, 1); });
                    }
                }
            }
            else if (type == 0x80 || type == 0x90)
            {
                // Fills the gap with the last entry, as order does not matter here. Counting down
                // means the entry moved in has already been checked.
                for (int i = pressedKeys.count; --i >= 0;)
                    if (pressedKeys.items[static_cast<size_t> (i)] == key)
                        pressedKeys.items[static_cast<size_t> (i)] = pressedKeys.items[static_cast<size_t> (--pressedKeys.count)];

                // In hold state or with the latch on, a released key stays in the list so the
                // pattern keeps playing. Recording and the arpeggiator pass the release on, and
                // removeHeldNote applies the arpeggiator's own latch rule.
                if ((keyState != keyStateHold && ! holdLatch) || recording || arpeggiator)
                    removeHeldNote (key);

                if (recording)
                    sendNoteOff (outputChannel, key, type == 0x80 ? velocity : 0.0f, metadata.samplePosition);
            }
            else if (type == 0xa0)
            {
                usesChannelPressure = false;
                notePressure[static_cast<size_t> (key)] = static_cast<float> (value);
            }
        }
    }

    // Done after the loop, as changing the buffer while iterating over it would upset the
    // iteration.
    if (enabled)
        removeNoteEvents (midi);
}

bool Sequencer::recordStep (int note, float velocity)
{
    const int k = stepCounter;

    // Keys 1 to 16 fill steps 0 to 15; the next one finds k = 16, stores nothing and ends the
    // recording.
    if (k >= numSteps)
    {
        if (k - 1 < numSteps)
            listeners.call ([k] (Listener& l) { l.stepChanged (k - 1, false); });

        stepCounter = 0;
        listeners.call ([] (Listener& l) { l.recordingFinished(); });

        for (const auto& held : heldNotes)
        {
            const int heldKey = held.note;
            listeners.call ([heldKey] (Listener& l) { l.noteOff (outputChannel, heldKey, 0.0f, 0); });
        }

        return false;
    }

    if (k > 0)
        listeners.call ([k] (Listener& l) { l.stepChanged (k - 1, false); });

    listeners.call ([=] (Listener& l) { l.stepChanged (k, true); });
    listeners.call ([=] (Listener& l) { l.stepRecorded (k, note, velocity); });

    // Only note and velocity are written, so a step keeps its gate, accent, slide, probability and
    // macros.
    SequencerBase::setStepNote (note, k);
    SequencerBase::setStepVelocity (velocity, k);
    ++stepCounter;
    return true;
}

bool Sequencer::isMidiChannel (int channel)
{
    return inputChannel == 0 || channel == inputChannel;
}

bool Sequencer::usesHeldNotes()
{
    // The arpeggiator has nothing to play without keys; the step pattern needs them in every key
    // state but cycle.
    return arpeggiator || keyState != keyStateCycle;
}

void Sequencer::initialiseRateTable()
{
    // Emptied first, so a second call does not append the rates again and shift their indices.
    rateTable.clearQuick();
    for (const float beats : rateTableBeats)
        rateTable.add (beats);
}

} // namespace Dunmoor

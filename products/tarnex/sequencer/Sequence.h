#pragma once

#include "tarnex/framework/bindings/SequenceStep.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"
#include "tarnex/sequencer/SequencerModes.h"
#include "tarnex/sequencer/SequencerOutput.h"
#include "tarnex/sequencer/StepStateFifo.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Tarnex
{

/** A held key of the arpeggiator and of the transposing play modes. */
struct Tarn_HeldNote
{
    int note = 0;
    int velocity = 0;
};

/** The sixteen steps, the play position, the held keys and the step clock of Tarnex's
    sequencer. Owned by Tarn_Sequencer, which feeds it tempo, rate, mode and keys.

    Audio thread: the clock, keys, transport and every setter. The step values follow their
    host parameters ("Step1Note" .. "Step16Velocity") through bindings that carry no callback:
    the clock reads their targets. Edits from the editor (message thread) only write those host
    parameters, so the audio thread sees them through the bindings; a position reset they need
    is requested and done by the audio thread at its next block. Nothing here allocates after
    construction: the held-note set has room for every MIDI note.
*/
class Tarn_Sequence final : public Tarnex_XModdedProcessor
{
public:
    static constexpr int heldNoteCapacity = 128;

    Tarn_Sequence (juce::AudioProcessorValueTreeState& state, float sampleRate, korvane::ohm::mppi::TimeUnit& unit);

    /** The processor; until one is set, notes go nowhere. Message thread, audio stopped. */
    void setOutput (Tarn_SequencerOutput* newOutput) noexcept;

    /** The clock, once per sample at sample count `clock`. */
    void handleNoteTrigger (std::int64_t clock);

    void keyDown (int note, int velocity, int channel);
    void keyUp (int note);

    /** Ends every step's note and every held note; the indicators go dark. */
    void stop();
    void resetPosition();
    void releaseHeldNotes();
    void clearStepIndicators();

    /** Re-derives the position from the host's quarter-note position ("Daw" play). */
    void startFromHostPosition();

    /** Resets the position for the direction when an edit asked for it; audio thread. */
    void applyRequestedReset();

    // Edits: message thread. They read and write the host parameters only.
    void resetSteps();
    void shiftStepsRight();
    void shiftStepsLeft();
    void randomiseSteps();

    /** A random note from lower up to (not including) upper, corrected towards the scale of
        keyRoot (-1 .. 11) and kept inside 22..127; upper <= lower gives lower. */
    static int randomNote (int lower, int upper, int keyRoot, Tarnex::Sequencing::ScaleType type, juce::Random& random);

    // Setters of the sequencer and the processor; audio thread.
    void setDirection (int newDirection);
    void setSeqArpMode (int mode) noexcept       { seqArpMode = mode; arpeggiating = mode == Tarnex::Sequencing::arpeggiatorMode; }
    void setPlayMode (int mode) noexcept         { playMode = mode; }
    void setLength (int newLength) noexcept;
    void setSwing (float newSwing) noexcept      { swing = newSwing; }
    void setTempo (int bpm) noexcept             { tempo = bpm; }
    void setSamplesPerStep (int samples) noexcept { samplesPerStep = samples; }
    void setBeatsPerStep (float beats) noexcept  { beatsPerStep = beats; }
    void setHostPlaying (bool playing) noexcept;
    void setHostPosition (double quarterNotes) noexcept { hostQuarterNotes = quarterNotes; }
    void setRecord (bool on) noexcept            { recording = on; }
    void setKeysHeld (bool held) noexcept        { keysHeld = held; }

    // Any thread: the locks are read by randomiseSteps on the message thread.
    void setNoteLock (bool locked) noexcept      { noteLock.store (locked); }
    void setVelocityLock (bool locked) noexcept  { velocityLock.store (locked); }

    /** Records step `index`'s value and writes its host parameter. */
    void setStepNote (int note, int index);
    void setStepVelocity (int velocity, int index);

    /** Clears every step's transposition. */
    void clearNoteOffsets() noexcept;

    /** The MIDI channel step `index` was recorded from (1 until recorded); any thread. */
    int getStepChannel (int index) const noexcept;

    int getPosition() const noexcept       { return position; }
    int getLength() const noexcept         { return length; }
    int getTempo() const noexcept          { return tempo; }
    float getSwing() const noexcept        { return swing; }
    int getPlayMode() const noexcept       { return playMode; }
    int getHeldNoteCount() const noexcept  { return heldCount; }
    bool isRecording() const noexcept      { return recording; }
    int getRecordCount() const noexcept    { return recordCount; }

    Tarn_StepStateFifo& getStepStateFifo() noexcept { return stepStates; }

private:
    struct CurrentStep
    {
        int note = 0;
        int velocity = 0;
        int channel = 1;
        int offset = 0;
    };

    void straightStep (std::int64_t clock);
    void swingStep (std::int64_t clock);
    void triggerStep (std::int64_t clock);
    void endCurrentNote();
    void advancePosition();
    void resetPositionForDirection() noexcept;
    void sendNoteOff (int channel, int note);
    void push (int step, bool on) noexcept { stepStates.push ({ step, on }); }

    void addHeldNote (int note, int velocity) noexcept;
    bool removeHeldNote (int note) noexcept;
    int findHeldNote (int note) const noexcept;

    /** Writes a note or velocity to step `index`'s host parameter (message or audio thread). */
    void writeStepParameter (const juce::StringArray& ids, int index, float value);
    float readStepParameter (const juce::StringArray& ids, int index) const;

    Tarn_SequencerOutput* output;

    std::array<Tarn_SequenceStep, Tarnex::Sequencing::numSteps> steps;
    std::array<std::atomic<int>, Tarnex::Sequencing::numSteps> stepChannels;
    CurrentStep current;

    int tempo = 120;
    int samplesPerStep = 1000;
    float beatsPerStep = 0.0f;
    int length = Tarnex::Sequencing::numSteps;
    float swing = 0.0f;
    int direction = Tarnex::Sequencing::forwards;
    int seqArpMode = Tarnex::Sequencing::sequencerMode;
    int playMode = Tarnex::Sequencing::cyclePlay;
    bool recording = false;
    bool arpeggiating = false;

    int position = 0;
    int previousPosition = -1;
    int currentStep = 0;
    bool currentStepOn = false;
    int previousStepIndex = 0;
    int pingPongPosition = 1;
    bool pingPongUp = true;
    int recordCount = 0;

    bool keysHeld = false;
    bool hostPlaying = false;
    double hostQuarterNotes = 0.0;

    std::int64_t noteOffPosition = 0;
    std::int64_t swingPosition = 0;

    // The note the clock started and has not ended, so that a jump of the clock cannot leave it on.
    bool noteSounding = false;
    int soundingChannel = 1;
    int soundingNote = 0;
    std::int64_t noteOnPosition = 0;

    std::array<Tarn_HeldNote, heldNoteCapacity> heldNotes {};
    int heldCount = 0;

    std::atomic<bool> noteLock { false }, velocityLock { false };
    std::atomic<bool> resetRequested { false };

    juce::Random clockRandom;   // audio thread: the random order
    juce::Random editRandom;    // message thread: randomiseSteps

    Tarn_StepStateFifo stepStates;

    JUCE_DECLARE_NON_COPYABLE (Tarn_Sequence)
};

} // namespace Tarnex

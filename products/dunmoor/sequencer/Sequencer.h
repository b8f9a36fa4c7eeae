#pragma once

#include "core/sequencer/SequencerBase.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace Dunmoor
{

/** Dunmoor's 16-step sequencer and arpeggiator.

    Plays the step pattern (note, gate, velocity, accent, slide, probability and two macro
    lanes) or arpeggiates the held keys, and sends everything it plays to its listeners rather
    than into the MIDI buffer. The sequencer stage writes the settings between blocks; the
    processor calls processNextBlock once per sub-block. Everything except construction and
    the listener list runs on the audio thread and allocates nothing: lanes, note lists and the
    random generator are fixed-size.

    Settings that arrive from patches and saved states (loop points, scale, lane indices) are
    clamped on the way in, so no value can empty the loop or index past a table.
*/
class Sequencer : public korvane::SequencerBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numRates = 16;
    static constexpr int numScaleRows = 4;
    static constexpr int maxScaleValue = numScaleRows * 12; ///< 48: B of the last row
    static constexpr int noteListCapacity = 128;

    /** Values of SequencerArpSeqMode. */
    enum Mode
    {
        arpeggiatorMode = 0,
        offMode = 1,
        sequencerMode = 2
    };

    /** Values of SeqPlayState. */
    enum KeyState
    {
        keyStateHold = 0,
        keyStateKey = 1,
        keyStateCycle = 2
    };

    /** Values of SeqPlayModeSeq. */
    enum SequencerPlayMode
    {
        forwards = 0,
        backwards = 1,
        forwardsBackwards = 2,
        randomOrder = 3
    };

    /** Values of SeqPlayModeArp. */
    enum ArpeggiatorPlayMode
    {
        arpUp = 0,
        arpDown = 1,
        arpUpDown = 2,
        arpRandom = 3,
        arpChord = 4
    };

    /** Receives what the sequencer plays and what the step editor shows. Called on the audio
        thread while a sub-block is processed; every operation does nothing by default. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** glideSamples: the step's gate length when the previous step slides into this one,
            else 1. */
        virtual void noteOn (int channel, int note, float velocity, int sampleOffset, int glideSamples);
        virtual void noteOff (int channel, int note, float velocity, int sampleOffset);
        virtual void polyPressure (int channel, int note, float pressure);
        virtual void channelPressure (int channel, float pressure);
        /** rampSamples 1 (or 0) for an immediate change. */
        virtual void macroValueChanged (float value, int macroIndex, int rampSamples);

        virtual void stepRecorded (int step, int note, float velocity);
        virtual void recordingFinished();
        virtual void stepChanged (int step, bool active);
    };

    /** One step of the pattern as the lanes hold it. */
    struct Step
    {
        int note = -1;            ///< -1 rest
        float gate = 0.5f;        ///< fraction of the step
        float velocity = 0.7f;    ///< 0..1
        bool accent = false;
        bool slide = false;
        float probability = 1.0f; ///< 0..1
        float macro1 = 0.0f;      ///< 0..1
        float macro2 = 0.0f;      ///< 0..1
    };

    /** Message thread. The settings start at the defaults of their host parameters (mode Off,
        rate "1/4", key state "Key", probabilities 1), so the instrument plays normally before
        any parameter has been delivered. */
    Sequencer();
    ~Sequencer() override;

    // Listeners: message thread, while no audio runs.
    void addListener (Listener* listener);    ///< ignored when already added
    void removeListener (Listener* listener);

    //==============================================================================
    // Engine (audio thread)

    void reset() override;
    void processNextBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead,
                           int numSamples, int startSample) override;
    /** Enables or disables the sequencer; empties the held and arpeggio notes and resets. */
    void start (bool shouldBeEnabled);
    /** Restarts with the current enabled state. */
    void start() override;

    /** Stores the sample rate and recomputes the step length with the current rate. */
    void setSampleRate (float newSampleRate);

    // Lane writes; a step outside 0..15 is ignored, so the lanes never grow.
    void setStepNote (int note, int step) override;
    void setStepGate (float gate, int step) override;
    void setStepVelocity (float velocity, int step) override;
    void setStepAccent (bool accent, int step);
    void setStepSlide (bool slide, int step);
    void setStepProbability (float probability, int step);
    /** macroIndex 0 or 1. */
    void setStepMacro (int macroIndex, float value, int step);

    //==============================================================================
    // Settings, written by the sequencer stage between blocks (audio thread)

    /** SequencerArpSeqMode: 0 arpeggiator, 1 off, 2 sequencer. Restarts the sequencer. */
    void setMode (int mode);
    /** SeqPlayState: 0 Hold, 1 Key, 2 Cycle. Anything but Hold releases the held keys;
        Cycle also drops the transposition. */
    void setKeyState (int newKeyState);
    void setSequencerPlayMode (int mode);
    void setArpeggiatorPlayMode (int mode);
    /** The keyboard section's Hold latch. Turning it off keeps only the keys still down. */
    void setHoldLatch (bool shouldHold);
    /** Step recording: on ends the sounding note and records from step 1; off clears the
        editor's record marks. The stage switches the mode to Sequencer itself. */
    void setRecording (bool shouldRecord);
    /** Fraction of a step (0..0.5) by which the odd steps start late (SeqSwing x 0.5). */
    void setSwing (float fractionOfStep);
    void setAccentStrength (float strength);            ///< 0..1
    void setArpeggiatorProbability (float probability); ///< 0..1
    /** Octaves the pattern climbs (positive) or falls (negative) over repeats, -2..2
        (SeqOctave - 2). A range of 0 also drops the current octave offset. */
    void setOctaveRange (int range);
    /** 0 off, else 12 x row + root + 1; clamped to 0..48. */
    void setScale (int scaleValue);
    /** Index of the loop's first step; clamped to 0..15. */
    void setLoopStart (int start);
    /** Index after the loop's last step; clamped to 1..16. */
    void setLoopEnd (int end);
    /** Tempo used when the host transport is not followed (standalone program). */
    void setStandaloneTempo (double bpm);
    /** Input channel filter: 0 takes every channel, 1..16 one channel. Notes are always sent
        on channel 1. */
    void setMidiChannel (int channel);
    /** The step counter (recording position while recording). */
    void setStepCount (int count);

    //==============================================================================
    // Reading (the step editor and the MIDI export read these without a lock)

    bool isEnabled() const noexcept { return enabled; }
    bool isArpeggiatorMode() const noexcept { return arpeggiator; }
    bool isRecording() const noexcept { return recording; }
    bool isHoldLatched() const noexcept { return holdLatch; }
    int getKeyState() const noexcept { return keyState; }
    int getSequencerPlayMode() const noexcept { return sequencerPlayMode; }
    int getArpeggiatorPlayMode() const noexcept { return arpeggiatorPlayMode; }
    float getSwing() const noexcept { return swing; }
    float getAccentStrength() const noexcept { return accentStrength; }
    float getArpeggiatorProbability() const noexcept { return arpeggiatorProbability; }
    int getOctaveRange() const noexcept { return octaveRange; }
    int getOctaveOffset() const noexcept { return octaveOffset; }
    int getScale() const noexcept { return scale; }
    int getLoopStart() const noexcept { return loopStartStep; }
    int getLoopEnd() const noexcept { return loopEndStep; }
    int getLoopLength() const noexcept { return loopLength; }
    int getRateIndex() const noexcept { return rateIndex; }
    float getRateInBeats() const noexcept { return stepBeats; }
    int getStepLength() const noexcept { return stepLength; }
    double getTempo() const noexcept { return bpm; }
    int getStepCount() const noexcept { return stepCounter; }
    int getCurrentStep() const noexcept { return currentStep; }
    int getTranspose() const noexcept { return transpose; }
    int getMidiChannel() const noexcept { return inputChannel; }
    /** Number of input keys held (0 when none). */
    int getNumHeldNotes() const noexcept { return heldNotes.size(); }
    /** The lanes at one step; the defaults for a step outside 0..15. */
    Step getStep (int step) const noexcept;

    //==============================================================================
    // Tables

    /** Quarter notes per step of a SeqRate index; 0 outside 0..15. */
    static float rateInBeats (int rateIndex) noexcept;
    /** Loop length in steps: 16 when start equals end, wrapping past step 16 when start lies
        after end; the arguments are clamped as setLoopStart / setLoopEnd do. */
    static int loopLengthFor (int start, int end) noexcept;
    /** Whether a note lies in the scale of a scale value (every note when it is 0). */
    static bool isInScale (int note, int scaleValue) noexcept;
    /** The nearest note of the scale, the upper neighbour winning a tie, kept within 0..127
        (at the edges of the note range the neighbour inside it is taken). A scale value of 0
        returns the note unchanged; values outside 0..48 are clamped. */
    static int quantiseToScale (int note, int scaleValue) noexcept;

    //==============================================================================
    // SequencerBase operations

    void sendNoteOn (int channel, int note, float velocity, int sampleOffset) override;
    void sendNoteOff (int channel, int note, float velocity, int sampleOffset) override;
    void sendPolyPressure (int channel, int note, float pressure) override;
    void sendChannelPressure (int channel, float pressure) override;
    void addHeldNote (int note, float velocity) override;
    void removeHeldNote (int note) override;
    void clearHeldNotes() override;
    void tick() override;
    void startStep() override;
    void endStep() override;
    void prepareStep() override;
    void handleIncomingMidi (juce::MidiBuffer& midi) override;
    bool isMidiChannel (int channel) override;
    bool usesHeldNotes() override;
    int computeGateLength() override;
    float getStepGate() override;
    void initialiseRateTable() override;

private:
    /** A list of notes of fixed capacity, so that the audio thread never allocates. */
    template <typename Element>
    struct NoteList
    {
        std::array<Element, noteListCapacity> items {};
        int count = 0;

        void clear() noexcept { count = 0; }
        bool add (const Element& e) noexcept;
        bool isEmpty() const noexcept { return count == 0; }
        const Element* begin() const noexcept { return items.data(); }
        const Element* end() const noexcept { return items.data() + count; }
    };

    /** Uniform integers 0..32767 from a small generator of the sequencer's own. */
    struct Random15
    {
        std::uint32_t state = 0x2545f491u;
        int next() noexcept;
    };

    void arpeggiatorStep();
    void chordStep();
    void releaseChord();
    void advanceArpeggiator();
    void updateArpeggioNotes();
    void stepOctave();
    bool isSkippedByProbability (float probability);
    float applyAccent (float value) const noexcept;
    bool recordStep (int note, float velocity);
    void releaseAllSliding();
    void playNoteOn (int note, float velocity);
    void releaseNote (int note);
    void sendPressureFor (int note, int pressureKey);
    void updateLoopLength() noexcept;
    int newestHeldKey() const noexcept;
    bool currentStepSlides() const noexcept;
    float currentLaneValue (const std::array<float, numSteps>& lane) const noexcept;

    juce::ListenerList<Listener> listeners;

    std::array<bool, numSteps> accentLane {};
    std::array<bool, numSteps> slideLane {};
    std::array<float, numSteps> probabilityLane {};
    std::array<float, numSteps> macro1Lane {};
    std::array<float, numSteps> macro2Lane {};

    NoteList<int> pressedKeys;
    NoteList<HeldNote> arpeggioNotes;
    NoteList<HeldNote> chordNotes;
    NoteList<int> slidingNotes;
    /** Pitches the clock has started and not yet ended: a note-off is sent only for these, so
        a late or repeated note-off can never cut a newer note of the same pitch. */
    std::array<bool, 128> sounding {};

    Random15 random;

    bool enabled = false;
    bool arpeggiator = false;
    int keyState = keyStateKey;
    int sequencerPlayMode = forwards;
    int arpeggiatorPlayMode = arpUp;
    bool recording = false;
    bool holdLatch = false;
    float swing = 0.0f;
    float accentStrength = 0.0f;
    float arpeggiatorProbability = 1.0f;
    int octaveRange = 0;
    int octaveOffset = 0;
    int scale = 0;
    int loopStartStep = 0;
    int loopEndStep = numSteps;
    int loopLength = numSteps;
    double standaloneTempo = 120.0;
    int inputChannel = 0;

    int swingOffset = 0;
    bool previousStepSlides = false;
    bool stepPlayedSinceReset = false; ///< the first step after a reset has no step to slide from

    int arpeggioCounter = 0;
    int arpeggioIndex = 0;
    bool arpeggioDirectionUp = false;
    bool skipNoteOff = false;

    JUCE_DECLARE_NON_COPYABLE (Sequencer)
};

} // namespace Dunmoor

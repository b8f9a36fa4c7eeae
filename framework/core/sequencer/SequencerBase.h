#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace korvane
{

/** Step-sequencer and arpeggiator engine shared by the products.

    A clock counts samples into steps of a tempo-relative length; each step reads the note,
    gate and velocity lanes and turns them into a note-on, a note-off and a pressure message.
    The engine emits nothing itself: its output goes through the four send operations, and the
    subclass decides whether it plays from held keys (arpeggiator) and which step rates exist.

    Everything runs on the audio thread. Storage is reserved at construction, so processing
    neither allocates nor releases memory.

    A step length below 1 (no sample rate yet, an unknown rate index, an unusable tempo) keeps
    the clock standing still: no samples are counted and no step starts until a valid length
    has been set.
*/
class SequencerBase
{
public:
    /** A key held at the input. */
    struct HeldNote
    {
        int note = 0;
        float velocity = 0.0f; ///< 0 to 1
    };

    static constexpr int heldNoteCapacity = 192;
    static constexpr int scratchMidiBytes = 3080;

    SequencerBase();
    virtual ~SequencerBase();

    SequencerBase (const SequencerBase&) = delete;
    SequencerBase& operator= (const SequencerBase&) = delete;

    /** Ends the sounding step and rewinds the clock; clears transposition and pressures. */
    virtual void reset();

    /** Takes the stretch's input (held keys, pressure), syncs to the host at the start of a
        host block (startSample 0) and advances the clock over numSamples samples. */
    virtual void processNextBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead,
                                   int numSamples, int startSample);

    virtual void start();

    /** Selects an entry of the rate table and returns the resulting step length in samples
        (0 when the index is unknown or no sample rate or tempo is usable). */
    virtual int setRate (int newRateIndex);

    // Lane writes: an index below the lane's size replaces, at or beyond it appends,
    // a negative index is ignored.
    virtual void setStepNote (int note, int step);
    virtual void setStepGate (float gate, int step);
    virtual void setStepVelocity (float velocity, int step);

    virtual void sendNoteOn (int channel, int note, float velocity, int sampleOffset) = 0;
    virtual void sendNoteOff (int channel, int note, float velocity, int sampleOffset) = 0;
    virtual void sendPolyPressure (int channel, int note, float pressure) = 0;
    virtual void sendChannelPressure (int channel, float pressure) = 0;

    /** Appends a held key (duplicates allowed). A full list ignores further keys rather than
        grow on the audio thread. */
    virtual void addHeldNote (int note, float velocity);
    virtual void removeHeldNote (int note);
    virtual void clearHeldNotes();

    /** One sample of step logic. */
    virtual void tick();
    virtual void startStep();
    virtual void endStep();
    virtual void prepareStep();
    virtual void handleIncomingMidi (juce::MidiBuffer& midi);
    virtual bool isMidiChannel (int channel);
    virtual bool followsHostTransport();
    virtual bool usesHeldNotes() = 0;
    virtual int computeGateLength();
    virtual int getStepNote();
    virtual float getStepGate();
    virtual float getStepVelocity();
    virtual void initialiseRateTable() = 0;

    void setTempo (double newBpm);
    void syncToPlayHead (juce::AudioPlayHead* playHead);

    /** The host position in steps, modulo the counter wrap, rounded to the nearest step. */
    int computeStepFromPosition();

    /** Drops the note and pressure events on this engine's channel from midi, keeping the
        others in order and at their positions. */
    void removeNoteEvents (juce::MidiBuffer& midi);

protected:
    std::array<float, 128> notePressure {}; ///< entry 0 also holds the last channel pressure
    bool usesChannelPressure = false;
    int numSteps = 16;
    float sampleRate = 0.0f;
    double bpm = 120.0;
    double ppqPosition = 0.0;
    std::int64_t timeInSamples = 0;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    bool isLooping = false;
    int midiChannel = 1;
    int rateIndex = 0;
    int transpose = 0;
    int currentNote = 0;
    bool running = true;
    bool stopPending = false;
    bool notePlaying = false;
    bool hostPlaying = false;
    int currentStep = 0;
    int samplesPerBeat = 0;
    int gateLength = 0;
    int gateStart = 0;
    int sampleOffset = 0;
    int samplesIntoStep = 0;
    int stepCounter = 0;
    int stepLength = 0;
    float stepBeats = 0.0f;
    int counterWrap = 131072;

    juce::Array<int> noteLane;
    juce::Array<float> gateLane;
    juce::Array<float> velocityLane;

    // The minimum size keeps removals from handing storage back on the audio thread.
    juce::Array<HeldNote, juce::DummyCriticalSection, heldNoteCapacity> heldNotes;

    juce::Array<float> rateTable;
    juce::MidiBuffer scratchMidi;

private:
    bool clockRuns();
};

} // namespace korvane

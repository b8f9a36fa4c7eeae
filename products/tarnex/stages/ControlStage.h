#pragma once

#include "tarnex/dsp/Envelope.h"

#include <cmath>

namespace Tarnex
{

/** The voice's control LFO: a cosine and a square evaluated once per sub-block, whose
    half-period boundaries end the voice's sub-blocks so the square, the cycle clock and the
    envelope gating stay exact to the sample. Audio thread. */
class LFOStage final
{
public:
    virtual ~LFOStage() = default;

    /** Increment and samples per radian from rate, sync and tempo; a rate of 0 or less is
        stored as 0.0001. */
    void updateRate() noexcept;

    /** The countdown to the next half-period boundary, and the clock when it is a cycle start. */
    void evaluateEdge() noexcept;

    float sampleRate = 0.0f;
    float tempo = 120.0f;
    float rate = 1.0f;
    bool sync = false;
    bool retrigger = false;
    double phase = 0.0;
    float phaseIncrement = 0.0f;
    float samplesPerRadian = 0.0f;
    // The cosine of the phase the sub-block started at, computed when first read: a silent
    // voice mostly never reads it.
    mutable float lfoValue = 0.0f;
    mutable bool lfoValueStale = false;
    double lfoValuePhase = 0.0;
    float squareValue = 0.0f;
    int edgeCountdown = 0;
    bool clock = false;
    bool rateDirty = false;
    bool retriggerRequest = false;
    bool resetRequest = false;
    float sineWeight = 0.0f;
    float squareWeight = 0.0f;
};

/** The voice's control signals: the ADSR rendered into the envelope buffer and the control
    LFO, with note-on and note-off requests and the LFO-gated repeat modes. The voice drives it
    once per sub-block: requests, prepareSubBlock, nextEventDistance, the LFO reads, advance.
    Audio thread; nothing allocates.
*/
class ControlStage final
{
public:
    enum RepeatMode : int
    {
        repeatAuto = 0,
        repeatOff = 1,
        repeatWithKeyboard = 2
    };

    virtual ~ControlStage() = default;

    void setSampleRate (float rate);

    /** The envelope buffer: scratch buffer 11 of the voice area. */
    void setScratchBuffer (float* base) noexcept;

    void setRepeatMode (int mode) noexcept;

    void requestNoteOn() noexcept;
    void requestNoteOff() noexcept;
    void requestLfoReset() noexcept  { lfo.resetRequest = true; }
    void withdrawLfoReset() noexcept { lfo.resetRequest = false; }

    void prepareSubBlock (bool keysHeld);

    /** Samples to the next LFO half-period boundary (a whole unsynchronised period at a
        boundary); never less than 1, so the voice's loop always advances. */
    int nextEventDistance() const noexcept { return lfo.edgeCountdown != 0 ? lfo.edgeCountdown : periodDistance(); }

    float lfoValue() const noexcept
    {
        if (lfo.lfoValueStale)
        {
            lfo.lfoValue = static_cast<float> (std::cos (lfo.lfoValuePhase));
            lfo.lfoValueStale = false;
        }

        return lfo.lfoValue;
    }

    float lfoPitchTerm() const noexcept { return lfo.squareWeight * lfo.squareValue + lfo.sineWeight * lfoValue(); }

    /** lfoPitchTerm but for the sign of a zero, without the cosine when its weight is 0: for
        callers that round the term into a whole pitch word. */
    float lfoPitchTermForPitchWord() const noexcept
    {
        return lfo.sineWeight == 0.0f ? lfo.squareWeight * lfo.squareValue : lfoPitchTerm();
    }
    bool lfoClock() const noexcept { return lfo.clock; }

    /** Renders n envelope samples (at most 8192) and moves the LFO on. An idle envelope writes
        its zeros only when `writeIdle` says someone reads them (it stays idle meanwhile). */
    void advance (int n, bool writeIdle = true);

    bool isEnvelopeActive() const noexcept { return envelopeActive; }
    bool repeatsWithoutKeys() const noexcept { return repeatWithoutKeys; }

    void reset() noexcept;

    Envelope envelope;
    LFOStage lfo;

    static constexpr int bufferSize = 8192;
    static constexpr int envelopeBufferIndex = 11;

    /** The envelope runs at the host rate: a voice sub-block fills half a buffer at most. */
    static constexpr int largestSubBlock = bufferSize / 2;

private:
    /** A whole unsynchronised period in samples, at least 1. */
    int periodDistance() const noexcept;

    void handleNoteOn();
    void handleNoteOff();

    float sampleRate = 0.0f;
    float* scratch = nullptr;
    float* envelopeBuffer = nullptr;
    bool repeatEnabled = false;
    bool repeatWithoutKeys = false;
    bool repeatRunning = false;
    bool repeatModeChanged = true;
    bool noteOnRequest = false;
    bool noteOffRequest = false;
    bool noteOnLast = false;
    bool envelopeActive = true;
};

} // namespace Tarnex

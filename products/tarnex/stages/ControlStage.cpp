/*
 * Runs the envelope and the control LFO one sub-block at a time. Note, repeat and LFO requests
 * only set flags; prepareSubBlock consumes them, works out the distance to the next half-period
 * edge and lets the LFO open and close the envelope while a repeat mode runs. advance then renders
 * the envelope and moves the phase, so it has to follow prepareSubBlock with no more samples than
 * the distance given, or an edge falls inside the sub-block. The LFO phase is kept from 0 up to 2
 * pi.
 */
#include "tarnex/stages/ControlStage.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

namespace
{
    constexpr double twoPi = 6.283185307179586;
    constexpr double pi = 3.141592653589793;
    constexpr double syncedRadiansPerBeatMinute = 0.05235987755982988;   // 2 pi / 120
    constexpr float slowestRate = 0.0001f;
}

void LFOStage::updateRate() noexcept
{
    // Written as a negated comparison so that NaN is replaced as well as 0 and negative rates.
    if (! (rate > 0.0f))
        rate = slowestRate;

    // At 120 bpm the synced factor equals twoPi, so sync makes no difference to the speed; at 60
    // bpm a synced LFO runs at half of it.
    const double b = sync ? tempo * syncedRadiansPerBeatMinute : twoPi;
    const double radiansPerSecond = static_cast<double> (rate) * b;

    phaseIncrement = sampleRate > 0.0f ? static_cast<float> (radiansPerSecond / sampleRate) : 0.0f;
    samplesPerRadian = radiansPerSecond > 0.0 ? static_cast<float> (sampleRate / radiansPerSecond) : 0.0f;
}

void LFOStage::evaluateEdge() noexcept
{
    const double boundary = phase > pi ? twoPi : pi;
    const double samples = static_cast<double> (samplesPerRadian) * (boundary - phase);
    // The whole samples before the edge: truncation floors what the clamp keeps, without the
    // floor's long chain of instructions on processors that have no rounding instruction.
    edgeCountdown = samples >= 2147483647.0 ? 2147483647 : std::max (0, static_cast<int> (samples));

    // With less than one sample left, the phase tells which edge this is: near 0 or 2 pi it is a
    // cycle start and raises the clock, near pi it is the middle of the cycle and does not.
    if (clock || edgeCountdown == 0)
        clock = clock || phase < pi / 2.0 || phase > 3.0 * pi / 2.0;
}

void ControlStage::setSampleRate (float rate)
{
    sampleRate = rate;
    envelope.setSampleRate (rate);
    lfo.sampleRate = rate;
    lfo.updateRate();
}

void ControlStage::setScratchBuffer (float* base) noexcept
{
    scratch = base;
    envelopeBuffer = base != nullptr ? base + envelopeBufferIndex * bufferSize : nullptr;
}

// Only notes the new mode; the envelope's gate is brought into line by the next prepareSubBlock,
// which knows whether keys are held.
void ControlStage::setRepeatMode (int mode) noexcept
{
    repeatEnabled = mode == repeatAuto || mode == repeatWithKeyboard;
    repeatWithoutKeys = mode == repeatAuto;
    repeatModeChanged = true;
}

void ControlStage::requestNoteOn() noexcept
{
    noteOnRequest = true;
    noteOnLast = true;
    lfo.retriggerRequest = true;
}

void ControlStage::requestNoteOff() noexcept
{
    noteOffRequest = true;
    noteOnLast = false;
}

// In repeatAuto the envelope is not started here, because the LFO's edges gate it. The retrigger
// puts the LFO at a cycle start, and the raised clock then lets prepareSubBlock open the envelope
// in the same sub-block.
void ControlStage::handleNoteOn()
{
    if (! noteOnRequest)
        return;

    noteOnRequest = false;

    if (lfo.retrigger)
    {
        lfo.phase = 0.0;
        lfo.clock = true;
    }

    if (! repeatEnabled)
    {
        envelope.noteOn();
        repeatRunning = false;
        return;
    }

    if (! repeatWithoutKeys)
        envelope.noteOn();

    repeatRunning = true;
}

void ControlStage::handleNoteOff()
{
    if (! noteOffRequest)
        return;

    noteOffRequest = false;

    // In repeatAuto a released key changes nothing: the cycle goes on without keys.
    if (! repeatWithoutKeys)
    {
        envelope.noteOff();
        repeatRunning = false;
    }
}

void ControlStage::prepareSubBlock (bool keysHeld)
{
    lfo.clock = false;

    if (repeatModeChanged)
    {
        const bool gate = repeatWithoutKeys || keysHeld;
        repeatRunning = repeatEnabled && gate;

        // Without a gate no later edge would close an envelope that the LFO had opened, so it is
        // released here.
        if (! repeatRunning && ! gate)
            envelope.noteOff();

        repeatModeChanged = false;
    }

    if (lfo.rateDirty)
    {
        lfo.updateRate();
        lfo.rateDirty = false;
    }

    if (lfo.resetRequest)
    {
        if (lfo.retrigger)
        {
            lfo.phase = 0.0;
            lfo.clock = true;
        }

        lfo.resetRequest = false;
    }

    if (lfo.retriggerRequest)
    {
        lfo.retriggerRequest = false;

        if (lfo.retrigger)
        {
            lfo.phase = 0.0;
            lfo.clock = true;
        }
    }

    lfo.evaluateEdge();
    // Taken before the note requests are handled, so a retrigger by handleNoteOn shows in the
    // cosine and square only from the next sub-block.
    lfo.lfoValuePhase = lfo.phase;
    lfo.lfoValueStale = true;
    lfo.squareValue = lfo.phase < pi ? 1.0f : 0.0f;

    const double phaseBefore = lfo.phase;

    // With both requests pending, the later one decides the envelope's state.
    if (noteOnLast)
    {
        handleNoteOff();
        handleNoteOn();
    }
    else
    {
        handleNoteOn();
        handleNoteOff();
    }

    // The countdown depends only on the phase, and a clock once raised stays raised: only a
    // retriggered phase needs the edge again.
    if (lfo.phase != phaseBefore)
        lfo.evaluateEdge();

    // A cycle start opens the envelope and the middle of the cycle closes it, so each cycle
    // attacks in its first half and releases in its second.
    if ((lfo.clock || lfo.edgeCountdown == 0) && repeatRunning)
    {
        if (lfo.clock)
            envelope.noteOn();
        else
            envelope.noteOff();
    }
}

int ControlStage::periodDistance() const noexcept
{
    // Rounded to the nearest sample: 48000 Hz at a rate of 2 gives 24000, whatever the sync
    // setting.
    const double period = lfo.rate > 0.0f ? std::floor (sampleRate / lfo.rate + 0.5) : 0.0;
    return period >= 2147483647.0 ? 2147483647 : std::max (1, static_cast<int> (period));
}

void ControlStage::advance (int n, bool writeIdle)
{
    envelopeActive = envelope.getStage() != Envelope::idle;

    if (envelopeBuffer != nullptr)
    {
        if (envelopeActive || writeIdle)
            envelope.render (envelopeBuffer, std::min (n, bufferSize));
        else
            envelope.setCurrentValue (0.0f);   // all an idle render does besides its zeros
    }

    // The stage is looked at before and after rendering, so the sub-block in which the envelope
    // falls idle still counts as active and its tail is not lost.
    envelopeActive = envelopeActive || envelope.getStage() != Envelope::idle;

    lfo.phase += static_cast<double> (static_cast<float> (n) * lfo.phaseIncrement);

    while (lfo.phase >= twoPi)
        lfo.phase -= twoPi;
}

void ControlStage::reset() noexcept
{
    envelope.setCurrentValue (0.0f);
    lfo.resetRequest = false;

    if (envelopeBuffer != nullptr)
        std::fill (envelopeBuffer, envelopeBuffer + largestSubBlock, 0.0f);
}

} // namespace Tarnex

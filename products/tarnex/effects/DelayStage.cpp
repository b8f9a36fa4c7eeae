/*
 * Runs two delay lines over a block and adds their output to the dry signal. Parameter and tempo
 * callbacks store targets or raise flags; process takes these up, then walks the block in pieces
 * that end where a line's chunk, its ring or the block ends. In each piece both lines are read
 * into scratch memory, kept straight, swapped or mixed for ping-pong, and then written, so both
 * reads must come before either write. silenceCounter links the calls: at holdLength the stage is
 * idle and clears its lines, and an amount above zero sets it back to 0.
 */
#include "tarnex/effects/DelayStage.h"

#include "tarnex/dsp/GainRamps.h"
#include "tarnex/parameters/Constants.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;

constexpr float minimumAmount = 0.001f;
constexpr float maximumFeedback = 0.999f;
constexpr double straight = 1e-5, crossed = 0.99999;
} // namespace

KV_DelayStage::KV_DelayStage (juce::AudioProcessorValueTreeState& state, float rate,
                              korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      delayAmount (&unit, 1, 1, korvane::additiveModulation),
      timeL (&unit, 1, 1, korvane::multiplicativeModulation),
      timeR (&unit, 1, 1, korvane::multiplicativeModulation),
      feedback (&unit, 1, 1, korvane::additiveModulation)
{
    for (auto* line : { &left, &right })
        line->setMaximumDelay (maximumDelaySeconds);

    crossover.setTime (crossfadeSeconds);

    initialiseXModParameter (delayAmount, [this] (float v)
    {
        // A value such as 0.0005 becomes an exact 0, which lets the hold run out and the stage go
        // idle.
        const float target = v >= minimumAmount ? v : 0.0f;
        left.setAmountTarget (target);
        right.setAmountTarget (target);
    }, ID::DelayAmount);

    // The time is just noted here: it depends on the tempo as well and has to wait for a chunk
    // boundary, so seconds are worked out later.
    initialiseXModParameter (timeL, [this] (float v) { timeValueL = v; timeChangedL = true; }, ID::DelayTimeL);
    initialiseXModParameter (timeR, [this] (float v) { timeValueR = v; timeChangedR = true; }, ID::DelayTimeR);

    initialiseXModParameter (feedback, [this] (float v)
    {
        // A gain below 1 makes each round of feedback quieter, so the tail dies away.
        left.setFeedbackTarget (std::min (v, maximumFeedback));
        right.setFeedbackTarget (std::min (v, maximumFeedback));
    }, ID::DelayFeedback);

    initialiseParameter (ppMode, [this] (float v) { crossover.setTarget (v != 0.0f); }, ID::DelayPPMode);
    initialiseParameter (delayState, {}, ID::DelayState);

    timeValueL = timeL.getTarget();
    timeValueR = timeR.getTarget();
    crossover.setTarget (ppMode.getTarget() != 0.0f);
    crossover.snap();

    setSampleRate (rate);
}

KV_DelayStage::~KV_DelayStage() = default;

void KV_DelayStage::setSampleRate (float newSampleRate)
{
    Tarnex_XModdedProcessor::setSampleRate (newSampleRate);
    reset();

    holdLength = static_cast<int> (std::floor (holdSeconds * newSampleRate + 0.5));
    // reset left the counter at the hold length of the old rate, so it is set again; at 44100 Hz
    // the hold is 66150 samples.
    silenceCounter = holdLength;

    for (auto* line : { &left, &right })
    {
        line->setSampleRate (newSampleRate);
        line->requestFullClear();
    }

    crossover.setSampleRate (newSampleRate);
}

void KV_DelayStage::setScratchBuffer (float* scratch)
{
    Tarnex_XModdedProcessor::setScratchBuffer (scratch);
    leftRead = scratch != nullptr ? scratch + leftReadOffset : nullptr;
    rightRead = scratch != nullptr ? scratch + rightReadOffset : nullptr;
}

void KV_DelayStage::tempoChanged (float bpm)
{
    Tarnex_XModdedProcessor::tempoChanged (bpm);
    tempoHasChanged.store (true);
}

double KV_DelayStage::secondsFor (float timeValue) const noexcept
{
    // The value counts beats: 0.5 at a tempo of 120 gives 0.25 s.
    return static_cast<double> (timeValue) * 60.0 / getTimeUnit().getTempo();
}

void KV_DelayStage::applyTimeChanges() noexcept
{
    // The flag stays up until the line stands at a boundary, so a change that comes mid-chunk
    // waits instead of being lost.
    if (timeChangedL && left.isAtChunkStart())
    {
        left.setDelayTime (secondsFor (timeValueL));
        timeChangedL = false;
    }

    if (timeChangedR && right.isAtChunkStart())
    {
        right.setDelayTime (secondsFor (timeValueR));
        timeChangedR = false;
    }
}

void KV_DelayStage::reset() noexcept
{
    for (auto* binding : { &delayAmount, &timeL, &timeR, &feedback })
        binding->snapToTarget();

    left.reset();
    right.reset();
    silenceCounter = holdLength;
    resetRequested.store (false);
}

void KV_DelayStage::process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    processQueuedParameters (numSamples);

    // A plain load first: the exchange is a locked instruction, and the flag is nearly always down.
    if (tempoHasChanged.load (std::memory_order_relaxed) && tempoHasChanged.exchange (false))
    {
        // Re-timed lines start from silence on their new times.
        left.setDelayTime (secondsFor (timeValueL));
        right.setDelayTime (secondsFor (timeValueR));
        timeChangedL = timeChangedR = false;
        reset();
    }
    else if (resetRequested.load())
    {
        reset();
    }

    if (delayState.getTarget() == 0.0f || leftRead == nullptr || numSamples <= 0 || buffer.getNumChannels() == 0)
        return;

    if (! (left.isAmountZero() && right.isAmountZero()))
    {
        if (silenceCounter >= holdLength)
        {
            // Coming out of idle, the rings may still hold old sound; during the hold the lines
            // are left alone and the tail goes on.
            left.requestFullClear();
            right.requestFullClear();
        }

        silenceCounter = 0;
    }

    if (silenceCounter >= holdLength)
    {
        applyTimeChanges();
        left.advanceSmoothing (numSamples);
        right.advanceSmoothing (numSamples);

        // With 64 samples per call, up to 256 are zeroed in each line, which spreads the cost of a
        // long ring over many blocks.
        for (auto* line : { &left, &right })
            if (line->getPendingClear() > 0)
                line->clearPending (std::min (line->getPendingClear(), 4 * numSamples));

        return;
    }

    float* const channel0 = buffer.getWritePointer (0, startSample);
    float* const channel1 = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1, startSample) : channel0;

    for (int done = 0; done < numSamples;)
    {
        // A new time takes effect at the line's next chunk boundary.
        applyTimeChanges();

        const int kL = left.prepareChunk();
        const int kR = right.prepareChunk();
        // Both lines move on by the same k, so neither runs past its own chunk or ring end.
        const int k = std::min ({ kL, numSamples - done, kR });

        // The crossfade moves with the samples it mixes.
        const double x0 = crossover.getValue();
        crossover.advance (k);
        const double x1 = crossover.getValue();

        if (x0 < straight && x1 < straight)
        {
            left.read (leftRead, k);
            right.read (rightRead, k);
        }
        else if (x0 > crossed && x1 > crossed)
        {
            // Reading each line into the other's buffer swaps them without a copy: the writes
            // below then feed each line from its neighbour.
            left.read (rightRead, k);
            right.read (leftRead, k);
        }
        else
        {
            left.read (leftRead, k);
            right.read (rightRead, k);
            const auto a0 = static_cast<float> (x0), a1 = static_cast<float> (x1);
            // At a position of 0.25 each output is three quarters its own line and one quarter the
            // other.
            Tarnex::Gains::matrixCrossfade (leftRead, rightRead, leftRead, rightRead, k,
                                            { 1.0f - a0, a0, a0, 1.0f - a0 }, { 1.0f - a1, a1, a1, 1.0f - a1 });
        }

        left.write (channel0 + done, leftRead, k);
        right.write (channel1 + done, rightRead, k);
        done += k;
    }

    silenceCounter = static_cast<int> (std::min<int64_t> (static_cast<int64_t> (silenceCounter) + numSamples, holdLength));
}

} // namespace Tarnex

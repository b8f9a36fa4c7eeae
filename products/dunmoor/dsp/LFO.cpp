#include "dunmoor/dsp/LFO.h"

#include "dunmoor/dsp/LogInterpolate.h"
#include "dunmoor/dsp/Wavetables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dunmoor::DSP
{

namespace
{
constexpr float fullCycle = static_cast<float> (korvane::Basic_LFO::tableSize);

float readTable (const float* table, int index) noexcept
{
    return table != nullptr ? table[index] : 0.0f;
}

// 65536 / length; a length of 0 or less (or NaN) completes the cycle or fade in one step.
float stepFor (float length) noexcept
{
    return length > 0.0f ? fullCycle / length : std::numeric_limits<float>::infinity();
}
} // namespace

LFO::LFO (Wavetables& tables) noexcept
    : korvane::Basic_LFO (tables)
{
}

LFO::~LFO() = default;

void LFO::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setRate (rate);

    // The unipolar pulse sits where the framework LFO keeps its square.
    sineTable = wavetables->getSineTable();
    squareTable = wavetables->getPulseTable();
    noiseTable = wavetables->getPinkNoiseTable();
    rampTable = wavetables->getRampTable();
    triangleTable = static_cast<Wavetables*> (wavetables)->getOwnTriangleTable();
}

void LFO::setRate (float period) noexcept
{
    // Every change of the step comes through here: deferred samples run at the old one.
    catchUpPhase();
    rate = period;
    auto effective = period;
    const auto offset = rateOffsetVelocity + rateOffsetAftertouch;

    if (offset != 0.0f)
    {
        // Position on a logarithmic scale from 1/32 to 16, moved by the offsets.
        constexpr float ln2 = 0.693147180559945f;
        constexpr float logShortest = -5.0f * ln2;   // ln (1/32)
        constexpr float logSpan = 9.0f * ln2;        // ln 16 - ln (1/32)
        const auto t = std::clamp ((std::log (period) - logShortest) / logSpan, 0.0f, 1.0f);
        const auto y = std::clamp ((1.0f - t) + offset, 0.0f, 1.0f);
        effective = logInterpolate (shortestPeriod, longestPeriod, y);
    }

    cycleLength = rateScale * effective * samplesPerUnit();
    phaseStep = stepFor (cycleLength);
    setDelay (delay);
}

void LFO::setDelay (float time) noexcept
{
    delay = time;
    fadeLength = time * samplesPerUnit() * delayScale;
    fadeStep = stepFor (fadeLength);
}

void LFO::setScales (float newRateScale, float newDelayScale) noexcept
{
    rateScale = newRateScale;
    delayScale = newDelayScale;
    setRate (rate);
}

void LFO::setRateOffsets (float velocityOffset, float aftertouchOffset) noexcept
{
    rateOffsetVelocity = velocityOffset;
    rateOffsetAftertouch = aftertouchOffset;
    setRate (rate);
}

void LFO::advancePhase (std::int64_t numSamples) noexcept
{
    deferPhase (numSamples);
    catchUpPhase();
}

void LFO::catchUpPhase() noexcept
{
    if (deferredSamples <= 0)
        return;

    phase = phaseAfter (phase, std::max (0.0f, phaseStep), deferredSamples);
    deferredSamples = 0;
}

void LFO::reset() noexcept
{
    deferredSamples = 0;
    korvane::Basic_LFO::reset();
}

void LFO::resetPhase() noexcept
{
    deferredSamples = 0;
    korvane::Basic_LFO::resetPhase();
}

float LFO::phaseAfterStep (float phase, float step) noexcept
{
    phase += step;
    return phase >= fullCycle ? 0.0f : phase;
}

std::int64_t LFO::steadyRun (float& phase, float step, std::int64_t limit) noexcept
{
    // Between two powers of two every float is a multiple of one ulp, so the rounded sum
    // phase + step moves by a fixed multiple of it: always, or (when step sits exactly half
    // an ulp off) from the second step on. Once two consecutive moves agree, every further
    // step adds the same amount until the sum would reach the next power of two, which is
    // at most the full cycle, so no wrap can fall inside the run.
    if (! (phase > 0.0f) || limit < 2)
        return 0;

    int exponent = 0;
    std::frexp (phase, &exponent);
    const auto top = static_cast<double> (std::ldexp (1.0f, exponent));
    const auto p1 = phase + step;
    const auto p2 = p1 + step;

    if (! (static_cast<double> (p2) < top) || p2 - p1 != p1 - phase)
        return 0;

    const auto move = static_cast<double> (p1 - phase);
    const auto start = static_cast<double> (p1);

    // A step below half an ulp no longer moves the phase at all.
    if (move == 0.0)
        return limit;

    // Moves after the first step whose result stays below the next power of two; the
    // estimate is corrected in exact double arithmetic (every term is a short multiple of
    // the ulp).
    auto moves = static_cast<std::int64_t> (std::ceil ((top - start) / move)) - 1;
    moves = std::clamp<std::int64_t> (moves, 0, limit - 1);

    while (moves > 0 && start + static_cast<double> (moves) * move >= top)
        --moves;

    while (moves < limit - 1 && start + static_cast<double> (moves + 1) * move < top)
        ++moves;

    phase = static_cast<float> (start + static_cast<double> (moves) * move);
    return moves + 1;
}

float LFO::phaseAfter (float phase, float step, std::int64_t numSamples) noexcept
{
    if (numSamples <= 0)
        return phase;

    // Every sample completes the cycle, or none moves the phase on.
    if (step >= fullCycle)
        return 0.0f;

    if (! (step > 0.0f))
        return phaseAfterStep (phase, step);

    std::int64_t period = 0;

    while (numSamples > 0)
    {
        if (const auto run = steadyRun (phase, step, numSamples); run > 0)
        {
            numSamples -= run;
            continue;
        }

        phase = phaseAfterStep (phase, step);
        --numSamples;

        // From 0 the phase repeats itself every period samples: whole periods are skipped.
        if (phase == 0.0f && period == 0 && numSamples > 0)
        {
            period = cycleSteps (step);

            if (period > 0)
                numSamples %= period;
        }
    }

    return phase;
}

std::int64_t LFO::cycleSteps (float step) noexcept
{
    // Samples from 0 until the phase is back at 0; step is above 0 and below the full cycle.
    // -1 when the phase comes to a halt on the way (a step too small for the ulp).
    constexpr auto unbounded = std::numeric_limits<std::int64_t>::max();
    float phase = 0.0f;
    std::int64_t count = 0;

    do
    {
        if (const auto run = steadyRun (phase, step, unbounded); run > 0)
        {
            if (run == unbounded)
                return -1;

            count += run;
            continue;
        }

        phase = phaseAfterStep (phase, step);
        ++count;
    }
    while (phase != 0.0f);

    return count;
}

inline float LFO::nextSample (Running& r) noexcept
{
    if (r.fadePhase < fullCycle)
        r.fadePhase = std::min (fullCycle, r.fadePhase + fadeStep);

    const auto step = std::max (0.0f, phaseStep);
    r.phase += step;
    r.holdCounter += step;

    if (r.phase >= fullCycle)
        r.phase = 0.0f;

    if (r.holdCounter >= static_cast<float> (holdInterval))
    {
        holdSource.newValue = true;
        r.holdCounter = 0.0f;
    }

    const auto f = r.fadePhase / fullCycle;
    const auto gain = f * f * f;
    const auto i = std::clamp (static_cast<int> (r.phase), 0, tableSize - 1);

    float value = 0.0f;

    switch (waveform)
    {
        case 0: value = gain * readTable (triangleTable, i); break;
        case 1: value = gain * readTable (sineTable, i); break;
        case 2: value = gain * readTable (rampTable, i); break;
        case 3: value = gain * readTable (squareTable, i); break;
        case 4: value = gain * holdSource.getValue(); break;
        default: break;
    }

    if (value != r.output)
        r.output += (value - r.output) * smoothing;

    return r.output;
}

const float* LFO::tableForWaveform() const noexcept
{
    switch (waveform)
    {
        case 0: return triangleTable;
        case 1: return sineTable;
        case 2: return rampTable;
        case 3: return squareTable;
        default: return nullptr;
    }
}

bool LFO::getLaneState (LaneState& state) noexcept
{
    const auto* table = tableForWaveform();

    if (table == nullptr)
        return false;

    catchUpPhase();
    state = { phase, fadePhase, holdCounter, output,
              fadeStep, std::max (0.0f, phaseStep), static_cast<float> (holdInterval), smoothing, table };
    return true;
}

void LFO::setLaneResult (const LaneState& state, bool holdDue) noexcept
{
    phase = state.phase;
    fadePhase = state.fadePhase;
    holdCounter = state.holdCounter;
    output = state.output;

    if (holdDue)
        holdSource.newValue = true;
}

float LFO::getNextSample() noexcept
{
    catchUpPhase();
    Running r { phase, fadePhase, holdCounter, output };
    const auto value = nextSample (r);
    phase = r.phase;
    fadePhase = r.fadePhase;
    holdCounter = r.holdCounter;
    output = r.output;
    return value;
}

void LFO::render (float* block, int numSamples) noexcept
{
    catchUpPhase();

    // The running values stay in locals: the stores into the block could alias the members.
    Running r { phase, fadePhase, holdCounter, output };

    for (int i = 0; i < numSamples; ++i)
        block[i] = nextSample (r);

    phase = r.phase;
    fadePhase = r.fadePhase;
    holdCounter = r.holdCounter;
    output = r.output;
}

} // namespace Dunmoor::DSP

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

void LFO::advancePhase (int numSamples) noexcept
{
    const auto step = std::max (0.0f, phaseStep);

    for (int i = 0; i < numSamples; ++i)
    {
        phase += step;

        if (phase >= fullCycle)
            phase = 0.0f;
    }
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

bool LFO::getLaneState (LaneState& state) const noexcept
{
    const auto* table = tableForWaveform();

    if (table == nullptr)
        return false;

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

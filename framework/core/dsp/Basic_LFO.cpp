#include "core/dsp/Basic_LFO.h"

#include "core/dsp/Wavetables.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
constexpr float fullCycle = static_cast<float> (Basic_LFO::tableSize);

int tableIndex (float phase) noexcept
{
    // The mask keeps a phase that a derived class moved out of range inside the table.
    return static_cast<int> (phase) & (Basic_LFO::tableSize - 1);
}

// The values the sine and square tables hold, for a set that lacks them.
float computedSine (int index) noexcept
{
    const auto x = static_cast<float> (index) / fullCycle;
    return static_cast<float> (std::sin (6.283185307179586 * static_cast<double> (x)));
}

float computedSquare (int index) noexcept { return index < Basic_LFO::tableSize / 2 ? 1.0f : -1.0f; }
} // namespace

Basic_LFO::Basic_LFO (Wavetables& tables) noexcept
    : wavetables (&tables)
{
    holdSource.wavetables = &tables;
    holdSource.table = tables.getPinkNoiseTable();
}

Basic_LFO::~Basic_LFO() = default;

void Basic_LFO::reset() noexcept
{
    phase = 0.0f;
    fadePhase = 0.0f;
}

void Basic_LFO::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    setRate (rate);

    sineTable = wavetables->getSineTable();
    squareTable = wavetables->getSquareTable();
    noiseTable = wavetables->getPinkNoiseTable();
}

void Basic_LFO::setTempo (float bpm) noexcept
{
    tempo = bpm;
    setRate (rate);
}

float Basic_LFO::samplesPerUnit() const noexcept
{
    return sync ? sampleRate / (tempo / 60.0f) : sampleRate;
}

void Basic_LFO::setRate (float period) noexcept
{
    rate = period;
    // max with 1 first: a NaN product gives a one-sample cycle, not a NaN phase.
    cycleLength = std::max (1.0f, samplesPerUnit() * period);
    phaseStep = fullCycle / cycleLength;
    setDelay (delay);
}

void Basic_LFO::setDelay (float time) noexcept
{
    delay = std::max (time, 0.1f);
    // From the argument, so a short time takes effect now even though 0.1 is stored.
    fadeLength = std::max (1.0f, samplesPerUnit() * time);
    fadeStep = fullCycle / fadeLength;
}

void Basic_LFO::setSync (bool shouldSync) noexcept
{
    sync = shouldSync;
    setRate (rate);
}

void Basic_LFO::setWaveform (int newWaveform) noexcept { waveform = newWaveform; }

void Basic_LFO::resetPhase() noexcept { phase = 0.0f; }

void Basic_LFO::resetFade() noexcept { fadePhase = 0.0f; }

float Basic_LFO::HoldSource::getValue() noexcept
{
    if (newValue)
    {
        // A set built after this LFO was made still supplies its table.
        if (table == nullptr && wavetables != nullptr)
            table = wavetables->getPinkNoiseTable();

        heldValue = table != nullptr ? table[index] : 0.0f;
        newValue = false;
        index = index < tableSize - 1 ? index + 1 : 0;
    }

    return heldValue;
}

float Basic_LFO::getNextSample() noexcept
{
    if (fadePhase < fullCycle)
        fadePhase = std::min (fadePhase + fadeStep, fullCycle);

    phase += std::max (0.0f, phaseStep);

    if (phase >= fullCycle)
    {
        phase = 0.0f;
        holdSource.newValue = true;
    }

    const auto g = fadePhase / fullCycle;
    const auto gain = g * g * g;
    const auto i = tableIndex (phase);

    float value = 0.0f;

    switch (waveform)
    {
        case 0: value = gain * (sineTable != nullptr ? sineTable[i] : computedSine (i)); break;
        case 1: value = gain * (squareTable != nullptr ? squareTable[i] : computedSquare (i)); break;
        case 2: value = gain * holdSource.getValue(); break;
        default: break;
    }

    if (value != output)
        output += (value - output) * smoothing;

    return output;
}

} // namespace korvane

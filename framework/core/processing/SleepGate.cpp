/*
 * Measures how long an instrument's output has been silent and decides when rendering can stop.
 * prepare turns the times into sample counts, and noteRendered adds up quiet blocks after each
 * render; an audible or non-idle block puts the count back to zero. Two thresholds apply: the hold
 * time after sound, the settle time after a wake that stayed silent.
 */
#include "core/processing/SleepGate.h"

#include <cmath>

namespace korvane
{

void SleepGate::prepare (double sampleRate, double holdSeconds, double settleSeconds) noexcept
{
    const auto samples = [sampleRate] (double seconds)
    {
        return static_cast<std::int64_t> (std::ceil (juce::jmax (0.0, sampleRate * seconds)));
    };

    holdSamples = samples (holdSeconds);
    settleSamples = samples (settleSeconds);
    restart();
}

bool SleepGate::noteRendered (bool idle, const juce::AudioBuffer<float>& output, int numSamples) noexcept
{
    if (! enabled || asleep)
        return false;

    if (! idle || ! isBelowFloor (output, numSamples))
    {
        quietSamples = 0;
        restingSinceSleep = false;
        return false;
    }

    quietSamples += numSamples;

    // Nothing has sounded since the last sleep, so the result is false even when the gate falls
    // asleep: the tails need no second clearing. At 48 kHz a settle time of 0.25 s is 12000
    // samples, reached in the 24th block of 512.
    if (restingSinceSleep)
    {
        asleep = quietSamples >= settleSamples;
        return false;
    }

    asleep = quietSamples >= holdSamples;
    return asleep;
}

bool SleepGate::startsNotes (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
        if (metadata.numBytes >= 3 && (metadata.data[0] & 0xf0) == 0x90 && metadata.data[2] != 0)
            return true;

    return false;
}

bool SleepGate::isBelowFloor (const juce::AudioBuffer<float>& output, int numSamples) noexcept
{
    const auto n = juce::jmin (numSamples, output.getNumSamples());

    if (output.hasBeenCleared() || n <= 0)
        return true;

    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        const auto* data = output.getReadPointer (ch);
        bool loud = false;

        // Written so that a NaN counts as loud and keeps the gate awake.
        for (int i = 0; i < n; ++i)
            loud |= ! (std::abs (data[i]) <= tailFloor);

        if (loud)
            return false;
    }

    return true;
}

} // namespace korvane

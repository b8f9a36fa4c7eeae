#include "core/processing/SleepGate.h"

#include <cmath>

namespace korvane
{

void SleepGate::prepare (double sampleRate, double holdSeconds) noexcept
{
    holdSamples = static_cast<std::int64_t> (std::ceil (juce::jmax (0.0, sampleRate * holdSeconds)));
    wake();
}

bool SleepGate::noteRendered (bool idle, const juce::AudioBuffer<float>& output, int numSamples) noexcept
{
    if (! enabled || asleep)
        return false;

    if (! idle || ! isBelowFloor (output, numSamples))
    {
        quietSamples = 0;
        return false;
    }

    quietSamples += numSamples;
    asleep = quietSamples >= holdSamples;
    return asleep;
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

#include "tarnex/stages/KV_SampleHoldStage.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

void SampleHoldStage::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    lagCoefficient = -1.0f / std::max (sampleRate * lagTime, 0.01f);
}

void SampleHoldStage::setScratchBuffer (float* base) noexcept
{
    noise = base != nullptr ? base + noiseBufferIndex * bufferSize : nullptr;
    input = base != nullptr ? base + inputBufferIndex * bufferSize : nullptr;
    inputGain = switchValue;
    inputOffset = 0.5f * switchPosition;
}

void SampleHoldStage::rearmInput() noexcept
{
    switchPosition = 0.0f;
    switchValue = 1.0f;
    inputGain = 1.0f;
    inputOffset = 0.0f;
}

float SampleHoldStage::process (int n, bool trigger) noexcept
{
    n = std::min (n, bufferSize);

    if (n <= 0 || noise == nullptr)
        return output;

    for (int i = 0; i < n; ++i)
        input[i] = inputGain * noise[i] + inputOffset;

    if (trigger)
        held = input[0];

    // The lag's factor, kept with its exponent: the sub-blocks mostly have one length. A NaN
    // never compares equal, so it is taken again each time, as uncached.
    const float exponent = static_cast<float> (n) * lagCoefficient;

    if (! (exponent == lagExponent))
    {
        lagExponent = exponent;
        lagFactor = 1.0f - std::exp (exponent);
    }

    output += lagFactor * (held - output);
    return output;
}

void SampleHoldStage::reset() noexcept
{
    if (input != nullptr)
        std::fill (input, input + bufferSize, 0.0f);

    held = 0.0f;
    output = 0.0f;
}

} // namespace Tarnex

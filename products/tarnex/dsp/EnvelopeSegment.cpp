/*
 * Works out where a segment starts, how long it lasts and where it stands after a jump. The offset
 * shrinks towards an asymptote beyond the target, which makes the target reachable in a finite
 * number of samples.
 */
#include "tarnex/dsp/EnvelopeSegment.h"

#include "core/xmod/LfoOscBank.h"

#include <cmath>

namespace Tarnex
{

void EnvelopeSegment::setTarget (float x) noexcept
{
    base = target;
    const float distance = std::abs (x - target);

    // The 0.05 limit matters for wide tolerances: with target 1 and tolerance 0.5, a start at 0.6
    // would otherwise jump to 1.
    if (distance <= 0.05f && distance <= tolerance)
    {
        offset = 0.0f;
        return;
    }

    base = x > target ? target - tolerance : target + tolerance;
    offset = x - base;
}

int EnvelopeSegment::computeLengthFor (float offset, float tolerance, float coefficient) noexcept
{
    // Tested before the zero offset, so that a hold resting exactly on its target stays endless.
    if (coefficient >= 1.0f)
        return endless;

    if (offset == 0.0f || ! (coefficient > 0.0f))
        return 0;

    // Offset 1, tolerance 2^-8 and coefficient 1 - 2^-8 give 1416.8, rounded up to 1417.
    const double samples = std::ceil (std::log (static_cast<double> (tolerance) / std::abs (offset))
                                      / static_cast<double> (std::log (coefficient)));

    // Already within the tolerance, or a nonsense value: the segment ends at once.
    if (! (samples > 0.0))
        return 0;

    // One below the marker, so a very long segment still counts down.
    return samples >= static_cast<double> (endless) ? endless - 1 : static_cast<int> (samples);
}

void EnvelopeSegment::advance (int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples >= length)
    {
        offset = target - base;
        length = 0;
        return;
    }

    if (coefficient != 1.0f)
        offset *= korvane::ohm::dsp::LfoOscBank::integerPower (coefficient, numSamples);

    if (length != endless)
        length -= numSamples;
}

} // namespace Tarnex

#pragma once

#include <cmath>

namespace korvane::modulator_timing
{

/** A length in beats as seconds at this tempo; a tempo that is not sensible counts as 120. */
inline double beatsToSeconds (double beats, double bpm) noexcept
{
    return beats * 60.0 / (bpm > 0.0 && std::isfinite (bpm) ? bpm : 120.0);
}

/** int (numSamples) for a pass length, 0 for negative or NaN lengths, kept inside int. */
inline int passLengthToSamples (float numSamples) noexcept
{
    if (! (numSamples > 0.0f))
        return 0;

    return numSamples >= 1.0e9f ? 1000000000 : static_cast<int> (numSamples);
}

/** max (1, int (seconds x rate)) with the product in single precision, kept inside int. */
inline int secondsToSamples (float seconds, float rate) noexcept
{
    const float product = seconds * rate;

    // The largest float below 2^31; a NaN fails the first test and gives one sample.
    constexpr float largest = 2147483520.0f;

    if (! (product >= 1.0f))
        return 1;

    return product >= largest ? static_cast<int> (largest) : static_cast<int> (product);
}

} // namespace korvane::modulator_timing

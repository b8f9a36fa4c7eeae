/*
 * Tabulates one sine cycle and reads it back with linear interpolation, at a phase carried from
 * call to call.
 */
#include "tarnex/effects/ReverbLfo.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925;
constexpr float indexSpan = static_cast<float> (KV_ReverbLfo::tableSize - 1);
} // namespace

KV_ReverbLfo::KV_ReverbLfo()
{
    for (int j = 0; j < tableSize; ++j)
        table[static_cast<size_t> (j)] = static_cast<float> (std::sin (twoPi * j / tableSize));
}

void KV_ReverbLfo::process (float hz, float scale, float* out, int numSamples) noexcept
{
    const float increment = hz * phasePerHz;

    for (int i = 0; i < numSamples; ++i)
    {
        // With 2048 points, phase 0.5 gives p = 1023.5, halfway between table[1023] and
        // table[1024].
        const float p = phase * indexSpan;
        const auto k = static_cast<size_t> (p);
        const float a = table[k];
        out[i] = (a + (table[k + 1] - a) * (p - static_cast<float> (k))) * scale;

        phase += increment;

        // Takes off a single turn, so it relies on increments smaller than one cycle.
        if (phase >= 1.0f)
            phase -= 1.0f;
        else if (phase < 0.0f)
            phase += 1.0f;
    }
}

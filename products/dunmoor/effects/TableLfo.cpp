/*
 * Fills a table with one sine cycle at construction, then reads it with linear interpolation while
 * a phase counted in cycles, kept between calls, lets consecutive blocks join without a jump.
 */
#include "dunmoor/effects/TableLfo.h"

#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
    constexpr float twoPi = 6.283185307179586f;
}

TableLfo::TableLfo()
    : indexScale (static_cast<float> (tableSize) / twoPi)
{
    for (int k = 0; k < tableSize; ++k)
        sineTable[static_cast<size_t> (k)] = std::sin (twoPi * static_cast<float> (k) / static_cast<float> (tableSize));
}

void TableLfo::process (float hz, float* out, int numSamples) noexcept
{
    const float increment = hz * stepPerHz;

    for (int i = 0; i < numSamples; ++i)
    {
        const float position = (phase * twoPi) * indexScale;
        // Rounding can put a phase just below 1 on the table's end: wrap it.
        const int k = static_cast<int> (position) & (tableSize - 1);
        const float f = position - std::floor (position);
        const float a = sineTable[static_cast<size_t> (k)];
        const float b = sineTable[static_cast<size_t> ((k + 1) & (tableSize - 1))];
        out[i] = a + (b - a) * f;

        phase += increment;

        // A single correction suffices only while the increment stays within one cycle per sample;
        // negative rates run the phase backwards and use the second branch.
        if (phase >= 1.0f)
            phase -= 1.0f;
        else if (phase < 0.0f)
            phase += 1.0f;
    }
}

} // namespace Dunmoor::DSP

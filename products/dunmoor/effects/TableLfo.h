#pragma once

#include "core/dsp/TableLfo.h"

#include <cmath>

namespace Dunmoor::DSP
{

/** Dunmoor's table position: the phase in radians times points per radian, wrapped onto the
    table (rounding can put a phase just below 1 on the table's end). */
struct TableLfoWrappedIndex
{
    static korvane::dsp::TablePoint at (float phase) noexcept
    {
        constexpr float twoPi = 6.283185307179586f;
        constexpr int size = korvane::dsp::TableLfo<float, TableLfoWrappedIndex>::tableSize;
        constexpr float indexScale = static_cast<float> (size) / twoPi;

        const float position = (phase * twoPi) * indexScale;
        const int k = static_cast<int> (position) & (size - 1);
        return { static_cast<std::size_t> (k), static_cast<std::size_t> ((k + 1) & (size - 1)),
                 position - std::floor (position) };
    }
};

/** A sine oscillator read from a 2048-point table (sines taken in float) with linear
    interpolation; it sweeps the reverb's line lengths. */
using TableLfo = korvane::dsp::TableLfo<float, TableLfoWrappedIndex>;

} // namespace Dunmoor::DSP

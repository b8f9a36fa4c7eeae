#pragma once

#include "core/dsp/TableLfo.h"

namespace Tarnex
{

/** The sweep's table position: the table index spans 2047 points per cycle, which keeps the
    read of the next point inside the table. */
struct KV_ReverbLfoSpannedIndex
{
    static korvane::dsp::TablePoint at (float phase) noexcept
    {
        constexpr float indexSpan = static_cast<float> (korvane::dsp::TableLfo<double, KV_ReverbLfoSpannedIndex>::tableSize - 1);

        const float p = phase * indexSpan;
        const auto k = static_cast<std::size_t> (p);
        return { k, k + 1, p - static_cast<float> (k) };
    }
};

/** The reverb's line-length sweep: a sine read from a 2048-point table (sines taken in
    double) with linear interpolation, whose phase runs free (never reset). Audio thread. */
using KV_ReverbLfo = korvane::dsp::TableLfo<double, KV_ReverbLfoSpannedIndex>;

} // namespace Tarnex

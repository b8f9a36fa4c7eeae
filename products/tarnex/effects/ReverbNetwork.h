#pragma once

#include "core/dsp/ReverbNetwork.h"
#include "tarnex/effects/ReverbLfo.h"

namespace Tarnex
{

/** The reverb's lines are the framework's: a whole-sample predelay of up to 1 s and a tank
    of eight modulated 1 s lines mixed through a sign matrix, only the first damped and heard. */
using KV_ReverbPredelay = korvane::dsp::PredelayLine;
using KV_ReverbTank = korvane::dsp::ReverbTank;

/** The stereo reverb network, swept by Tarnex's table sine. */
class KV_ReverbNetwork : public korvane::dsp::ReverbNetwork<KV_ReverbLfo>
{
public:
    static constexpr int maximumSamplesPerCall = capacity;

    const KV_ReverbLfo& getLfo() const noexcept { return getSweep(); }
};

} // namespace Tarnex

#pragma once

#include "core/dsp/ReverbNetwork.h"
#include "dunmoor/effects/TableLfo.h"

namespace Dunmoor::DSP
{

using korvane::dsp::PredelayLine;
using korvane::dsp::ReverbTank;

/** The stereo reverb network, swept by Dunmoor's table sine. */
class Reverb : public korvane::dsp::ReverbNetwork<TableLfo>
{
public:
    static constexpr int scratchCapacity = capacity;

    /** Sizes every ring and scratch array for the rate and clears the network; not for the
        audio thread. */
    void setSampleRate (float rate) { prepare (rate); }
};

} // namespace Dunmoor::DSP

#pragma once

#include "core/dsp/PositiveSilence.h"
#include "core/dsp/PredelayLine.h"
#include "core/dsp/ReverbTank.h"

#include <algorithm>

namespace korvane::dsp
{

/** A reverb's exact-silence skip. With +0 in and nothing left ringing the lines would only
    write +0 over +0 and give +0, so they just move on and the outputs get +0: returns true.
    Otherwise touches nothing and returns false. inR and outR are null for mono. The caller
    still runs its sweep, which is free-running. Audio thread, no allocation. */
inline bool skipExactSilence (const float* inL, const float* inR, PredelayLine& leftPredelay, ReverbTank& leftTank,
                              PredelayLine& rightPredelay, ReverbTank& rightTank, float* outL, float* outR,
                              int numSamples) noexcept
{
    const bool stereo = outR != nullptr;

    if (! (isPositiveSilence (inL, numSamples) && leftPredelay.isSilent() && leftTank.isSilent()
           && (! stereo || (isPositiveSilence (inR, numSamples) && rightPredelay.isSilent() && rightTank.isSilent()))))
        return false;

    leftPredelay.skipSilence (numSamples);
    leftTank.skipSilence (numSamples);
    std::fill (outL, outL + numSamples, 0.0f);

    if (stereo)
    {
        rightPredelay.skipSilence (numSamples);
        rightTank.skipSilence (numSamples);
        std::fill (outR, outR + numSamples, 0.0f);
    }

    return true;
}

} // namespace korvane::dsp

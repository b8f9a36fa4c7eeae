#pragma once

#include "core/family/CoreFamily.h"

namespace korvane::ohm::dsp
{

inline namespace core_family
{

/** The LFO shapes a cross-modulation destination may offer; host-side shape names and the
    modulation LFO's oscillator choice both follow this numbering. */
struct Lfo
{
    enum WfType : int
    {
        sine = 0,
        triangle = 1,
        square = 2,
        rampUp = 3,
        cosUp = 4,
        rampDown = 5,
        cosDown = 6,
        random = 7,
        brownNoise = 8,
        redNoise = 9,
        pinkNoise = 10,
        unipolarSquare = 11
    };

    static constexpr int numShapes = 12;
};

} // inline namespace core_family
} // namespace korvane::ohm::dsp

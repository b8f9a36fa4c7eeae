#pragma once

#include "core/family/CoreFamily.h"
#include "core/xmod/LfoShapes.h"

namespace korvane::ohm::dsp
{

inline namespace core_family
{

/** The framework's name for the LFO shapes a cross-modulation destination may offer. */
struct Lfo : LfoShapes
{
};

} // inline namespace core_family
} // namespace korvane::ohm::dsp

/*
 * Gives sources without variations or extra state do-nothing defaults, so they need not override
 * them.
 */
#include "core/dsp/LfoOscInterface.h"

namespace korvane::ohm::dsp
{

void LfoOscInterface::setVariation (int, double) noexcept {}

bool LfoOscInterface::isUsingVariation (int) const noexcept { return false; }

void LfoOscInterface::clear() noexcept {}

} // namespace korvane::ohm::dsp

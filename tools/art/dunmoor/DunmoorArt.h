#pragma once

#include "art/Product.h"

namespace korvane::art
{

/** Dunmoor's look: graphite panels, a cyan accent, blue-grey sequencer steps. */
const ProductArt& dunmoorArt();

} // namespace korvane::art

#pragma once

#include "art/Product.h"

namespace korvane::art
{

/** Velotone's look: an ivory control panel with black-printed legends, a charcoal header with
    its patch display, walnut cheeks and an oxblood accent. */
const ProductArt& velotoneArt();

} // namespace korvane::art

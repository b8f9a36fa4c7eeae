#pragma once

#include "art/Product.h"

namespace korvane::art
{

/** Tarnex's look: warm charcoal, ivory legends, orange light. */
const ProductArt& tarnexArt();

} // namespace korvane::art

#pragma once

#include "core/container/ContainerDialect.h"

namespace Tarnex
{

/** Tarnex's containers are whole 4096-byte blocks, so a block that ends early is damage. */
constexpr korvane::kvl::ContainerDialect containerDialect {
    "Not a valid CPT2 file", "Couldn't seek to offset in CPT2 archive",
    true, "Unequal block size, data invalid", 1
};

} // namespace Tarnex

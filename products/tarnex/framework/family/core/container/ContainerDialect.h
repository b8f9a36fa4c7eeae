#pragma once

// Tarnex's container reader: the framework's sources compiled against this header (this
// folder comes first on Tarnex's include path). Its containers are whole 4096-byte blocks,
// so a block that ends early is damage.
#include "tarnex/framework/family/TarnexFamily.h"

namespace korvane::kvl
{
inline namespace KORVANE_FAMILY_NAMESPACE
{
namespace dialect
{
    constexpr const char* notAContainer = "Not a valid CPT2 file";
    constexpr const char* seekFailed = "Couldn't seek to offset in CPT2 archive";
    constexpr bool shortBlockFails = true;
    constexpr const char* shortBlock = "Unequal block size, data invalid";
    constexpr int shortBlockCode = 1;
} // namespace dialect
} // inline namespace KORVANE_FAMILY_NAMESPACE
} // namespace korvane::kvl

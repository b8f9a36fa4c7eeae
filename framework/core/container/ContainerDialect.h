#pragma once

// How the container reader words its errors and treats a block that ends early. A product
// that reads containers of its own form puts a header of this name earlier on its include
// path (Tarnex: tarnex/framework/family); the reader compiled against it then lives in that
// product's family namespace.
#include "core/family/CoreFamily.h"

namespace korvane::kvl
{
inline namespace KORVANE_FAMILY_NAMESPACE
{
namespace dialect
{
    constexpr const char* notAContainer = "Not a valid CPT file";
    constexpr const char* seekFailed = "Couldn't seek to offset in CPT archive";

    /** A block that ends before 4096 bytes fails the read at once (true), or only when the
        read reaches past its end (false). */
    constexpr bool shortBlockFails = false;
    constexpr const char* shortBlock = "Unequal block size, data invalid";
    constexpr int shortBlockCode = 1;
} // namespace dialect
} // inline namespace KORVANE_FAMILY_NAMESPACE
} // namespace korvane::kvl

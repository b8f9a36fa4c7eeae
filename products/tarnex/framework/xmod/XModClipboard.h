#pragma once

#include "core/xmod/XModClipboardOf.h"

namespace Tarnex
{

/** The fourteen modulation settings of one Tarnex destination; a member of the processor. */
using XModClipboard = korvane::XModClipboardOf<14>;

} // namespace Tarnex

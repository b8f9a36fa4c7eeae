#pragma once

#include "core/xmod/XModClipboardOf.h"

namespace korvane
{

/** The fifteen modulation settings of one of the framework's destinations. */
using XModClipboard = XModClipboardOf<15>;

} // namespace korvane

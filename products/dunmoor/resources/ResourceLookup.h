#pragma once

#include "gui/shared/Resources.h"

namespace Dunmoor
{

/** How the framework GUI finds Dunmoor's embedded icons and logos by resource name
    ("tempo_svg", "KVgrey_png"). */
korvane::gui::ResourceLookup getResourceLookup();

} // namespace Dunmoor

#pragma once

#include "gui/shared/Resources.h"

namespace Tarnex
{

/** The editor's icons and logo, by resource name, from Tarnex's embedded resources. */
korvane::gui::ResourceLookup embeddedResources();

} // namespace Tarnex

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tarnex
{

/** The fader cap of that colour word ("red", "green-dark", ...) from the data container; a
    null image when it is missing. */
juce::Image loadFaderCap (const juce::String& colour);

} // namespace Tarnex

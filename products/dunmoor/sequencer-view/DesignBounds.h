#pragma once

#include "dunmoor/layout/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace Dunmoor::SequencerComponents
{

/** A design rectangle of the shared layout as component bounds. */
inline juce::Rectangle<int> toBounds (const Layout::Rect& r)
{
    return { r.x, r.y, r.width, r.height };
}

} // namespace Dunmoor::SequencerComponents

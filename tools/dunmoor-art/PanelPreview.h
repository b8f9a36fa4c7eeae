#pragma once

#include "dunmoor-art/ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace Dunmoor::Art
{

/** The extended view as a user sees it: the background with every control's middle frame at
    its design point, so a reviewer sees labels, sizes and spacing together. */
juce::Image makePanelPreview (const ArtManifest& manifest, const std::function<juce::Image (const juce::String&)>& imageFor);

} // namespace Dunmoor::Art

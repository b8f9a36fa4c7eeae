#pragma once

#include "art/Product.h"

// Dunmoor's own images: the panels and the sequencer screens, placed from its design points.

namespace korvane::art
{

juce::Image drawBackground (const ArtEntry&, const RenderContext&);
juce::Image drawFilterOverlay (const ArtEntry&, const RenderContext&);
juce::Image drawScopePanel (const ArtEntry&, const RenderContext&);
juce::Image drawScopeScreen (const ArtEntry&, const RenderContext&);
juce::Image drawSequencerModePlate (const ArtEntry&, const RenderContext&);
juce::Image drawSequencerControls (const ArtEntry&, const RenderContext&);
juce::Image drawSequencerEditor (const ArtEntry&, const RenderContext&);
juce::Image drawSequencerGlass (const ArtEntry&, const RenderContext&);

/** The extended view as a user sees it: the background with every control's middle frame at
    its design point, so a reviewer sees labels, sizes and spacing together. */
juce::Image makeDunmoorPanelPreview (const ArtManifest& manifest, const ImageLookup& imageOf);

} // namespace korvane::art

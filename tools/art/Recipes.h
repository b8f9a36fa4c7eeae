#pragma once

#include "art/ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace korvane::art
{

class ValueTexts;

/** What a recipe may consult besides its own entry: the other entries (for the sizes of the
    controls a background frames) and the value texts of the product's parameter set. */
struct RenderContext
{
    const ArtManifest& manifest;
    const ValueTexts& texts;
};

/** Draws one whole image (all its frames) for an entry; the image's size is the entry's. */
using Recipe = juce::Image (*) (const ArtEntry&, const RenderContext&);

/** The shared recipe of that name (every product may use it), or null. */
Recipe findSharedRecipe (const juce::String& name);

/** An ARGB image of the entry's size whose frames are drawn one by one, each with the
    origin at the frame's top-left and clipped to it. */
juce::Image drawFrames (const ArtEntry& entry, const std::function<void (juce::Graphics&, int frame, juce::Rectangle<float> area)>& drawFrame);

/** The size of another entry's frame, or fallback when the manifest lacks it. */
juce::Rectangle<int> frameOf (const RenderContext& context, const juce::String& name, juce::Rectangle<int> fallback = {});

// The shared recipes, by family.
juce::Image drawKnob (const ArtEntry&, const RenderContext&);
juce::Image drawCorona (const ArtEntry&, const RenderContext&);
juce::Image drawFocusCorner (const ArtEntry&, const RenderContext&);
juce::Image drawFader (const ArtEntry&, const RenderContext&);
juce::Image drawWheel (const ArtEntry&, const RenderContext&);
juce::Image drawSlideSwitch (const ArtEntry&, const RenderContext&);
juce::Image drawOctaveLeds (const ArtEntry&, const RenderContext&);
juce::Image drawLamp (const ArtEntry&, const RenderContext&);
juce::Image drawPadlock (const ArtEntry&, const RenderContext&);
juce::Image drawMacroHandle (const ArtEntry&, const RenderContext&);
juce::Image drawButton (const ArtEntry&, const RenderContext&);
juce::Image drawSegmentDisplay (const ArtEntry&, const RenderContext&);
juce::Image drawValueStrip (const ArtEntry&, const RenderContext&);
juce::Image drawValueBox (const ArtEntry&, const RenderContext&);
juce::Image drawStepNumber (const ArtEntry&, const RenderContext&);
juce::Image drawKey (const ArtEntry&, const RenderContext&);
juce::Image drawLoopMarker (const ArtEntry&, const RenderContext&);

} // namespace korvane::art

#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing primitives shared by the recipes: soft shadows cast by the palette's one light,
// glows, bevels, printed text and the segment face. All run on the calling thread and draw
// into the Graphics they are given.

namespace korvane::art::Kit
{

/** A soft shadow of the path, cast away from the light by distance, blurred by radius. */
void castShadow (juce::Graphics& g, const juce::Path& path, int radius, float distance, float alpha);

/** A shadow inside the path along its lit edge, as if the path were cut into the surface. */
void innerShadow (juce::Graphics& g, const juce::Path& path, int radius, float distance, float alpha);

/** A coloured halo around the path (lamps, lit segments). */
void glow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

/** Fills the path with a gradient lit from the upper left: light at the top-left of its
    bounds, dark at the bottom-right. */
void fillLit (juce::Graphics& g, const juce::Path& path, juce::Colour lit, juce::Colour unlit);

/** A rounded plate: lit fill, a thin highlight on the upper edge and a dark lower edge. */
void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour lit, juce::Colour unlit);

/** A recess cut into the surface: dark fill with an inner shadow and a faint lower rim light. */
void recess (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill);

/** The printed label font (condensed) and the body font, from the embedded faces. */
juce::Font labelFont (float height, bool bold = true);
juce::Font bodyFont (float height, bool bold = false);

/** The lit-segment face, loaded from the file the build gives the tool; its font is sized by
    the height of its digits. */
void setSegmentTypeface (juce::Typeface::Ptr face);
juce::Font segmentFont (float digitHeight);

/** Text with letter spacing, and a one-pixel dark shadow under it (printed on metal). */
void printedText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                  juce::Rectangle<float> area, juce::Justification justification, float spacing = 0.06f);

/** Fine grain over an area, the same for the same seed. */
void grain (juce::Image& image, juce::Rectangle<int> area, float amount, juce::int64 seed);

/** One cycle of a waveform as an open line across the rectangle: "sine", "triangle", "square",
    "saw", "ramp-up", "ramp-down", "cos-up", "cos-down" or "random" (held steps). */
juce::Path waveShape (const juce::String& name, juce::Rectangle<float> r);

/** A point at radius r from centre, at an angle measured clockwise from 12 o'clock. */
juce::Point<float> polar (juce::Point<float> centre, float radius, float radiansFromTop);

/** The pointer angle of a rotary control at proportion p of its range: 275 degrees of arc,
    starting at 225 degrees from 12 o'clock, clockwise. */
float pointerAngle (float proportion);

/** The same for a knob whose arc starts at startDegrees (clockwise from 12 o'clock) and turns
    through sweepDegrees. */
float pointerAngle (float proportion, float startDegrees, float sweepDegrees);

} // namespace korvane::art::Kit

#pragma once

#include <juce_graphics/juce_graphics.h>

// A product's colours, and shades mixed from them. One light, from the upper left: highlights
// sit top-left, shadows fall down and to the right.

namespace korvane::art
{

struct Palette
{
    juce::Colour background;
    juce::Colour outline;
    juce::Colour accent;
    juce::Colour shade { 0x80000000 };
    juce::Colour grey { 0xff808080 };
    juce::Colour darkGrey { 0xff555555 };
    juce::Colour white { 0xffffffff };
    juce::Colour black { 0xff000000 };
    juce::Colour stepGrey;
    juce::Colour stepDark;
    juce::Colour stepLight;
    juce::Colour tick;

    /** Where the light comes from: a unit vector pointing from the light toward the scene. */
    juce::Point<float> lightDirection { 0.5f, 0.8660254f };

    /** Mixes along the line black - background - outline - white, t in 0..1 (0.25 is the
        background, 0.5 the outline). */
    juce::Colour greyLevel (float t) const;

    /** The accent darkened (t < 0) or lightened (t > 0) toward black or white. */
    juce::Colour accentShade (float t) const;
};

/** The palette every recipe and kit primitive draws from: the one the manifest's product
    chose. The tool sets it once before drawing; the drawing thread only. */
const Palette& palette();
void usePalette (const Palette& p);

} // namespace korvane::art

#pragma once

#include <juce_graphics/juce_graphics.h>

// The one palette every image is drawn from: the editor's colours, and shades mixed from them.
// One light, from the upper left: highlights sit top-left, shadows fall down and to the right.

namespace Dunmoor::Art::Palette
{

inline const juce::Colour background { 0xff1f201f };
inline const juce::Colour outline { 0xff696a69 };
inline const juce::Colour accent { 0xff02aaf7 };
inline const juce::Colour shade { 0x80000000 };
inline const juce::Colour grey { 0xff808080 };
inline const juce::Colour darkGrey { 0xff555555 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour stepGrey { 0xff6f7982 };
inline const juce::Colour stepDark { 0xff4c555c };
inline const juce::Colour stepLight { 0xffd1dfea };
inline const juce::Colour tick { 0xff48f0ef };

/** Mixes along the line black - background - outline - white, t in 0..1 (0.25 is the
    background, 0.5 the outline). */
juce::Colour greyLevel (float t);

/** The accent darkened (t < 0) or lightened (t > 0) toward black or white. */
juce::Colour accentShade (float t);

/** Where the light comes from: a unit vector pointing from the light toward the scene. */
inline const juce::Point<float> lightDirection { 0.5f, 0.8660254f };

} // namespace Dunmoor::Art::Palette

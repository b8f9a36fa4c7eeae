#include "dunmoor-art/Palette.h"

namespace Dunmoor::Art::Palette
{

juce::Colour greyLevel (float t)
{
    t = juce::jlimit (0.0f, 1.0f, t);

    if (t < 0.25f)
        return black.interpolatedWith (background, t / 0.25f);

    if (t < 0.5f)
        return background.interpolatedWith (outline, (t - 0.25f) / 0.25f);

    return outline.interpolatedWith (white, (t - 0.5f) / 0.5f);
}

juce::Colour accentShade (float t)
{
    return t < 0.0f ? accent.interpolatedWith (black, juce::jmin (1.0f, -t))
                    : accent.interpolatedWith (white, juce::jmin (1.0f, t));
}

} // namespace Dunmoor::Art::Palette

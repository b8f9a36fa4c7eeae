/*
 * Hands out the palette last given to usePalette, or a default one before that, and mixes shades
 * from it; only its address is kept, so it must outlive all drawing.
 */
#include "art/Palette.h"

namespace korvane::art
{

namespace
{
    const Palette* active = nullptr;
    const Palette none {};
}

const Palette& palette()
{
    return active != nullptr ? *active : none;
}

void usePalette (const Palette& p)
{
    active = &p;
}

juce::Colour Palette::greyLevel (float t) const
{
    t = juce::jlimit (0.0f, 1.0f, t);

    // t = 0.1 lies 0.4 of the way from black to background.
    if (t < 0.25f)
        return black.interpolatedWith (background, t / 0.25f);

    if (t < 0.5f)
        return background.interpolatedWith (outline, (t - 0.25f) / 0.25f);

    return outline.interpolatedWith (white, (t - 0.5f) / 0.5f);
}

juce::Colour Palette::accentShade (float t) const
{
    return t < 0.0f ? accent.interpolatedWith (black, juce::jmin (1.0f, -t))
                    : accent.interpolatedWith (white, juce::jmin (1.0f, t));
}

} // namespace korvane::art

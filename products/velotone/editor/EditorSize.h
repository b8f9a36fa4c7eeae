#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/** How big Velotone's editor opens and may become, from the user area of the main display.
    Plain functions of their arguments. */
namespace velotone::editorSize
{
inline constexpr int minimumWidth = 323;
inline constexpr int minimumHeight = 101;
inline constexpr float heightPerWidth = 0.3125386041f;
inline constexpr double aspectRatio = static_cast<double> (1619.0f / 506.0f);

/** 60 % of the area's width, and the height that keeps the picture's proportions (not
    rounded: a 1920-pixel area gives 1152 x 360.04). */
juce::Point<float> defaultSize (juce::Rectangle<int> userArea);

/** 97 % of the area, never below the minimum. */
juce::Point<int> maximumSize (juce::Rectangle<int> userArea);

/** The size a stored "width" and "height" ask for: the default when either is missing, not a
    number, not finite or not positive; otherwise each brought within the limits. */
juce::Point<float> sizeFromStored (const juce::var& width, const juce::var& height, juce::Rectangle<int> userArea);

/** The height that goes with a width: int (w x 0.3125386) in single precision. */
int heightForWidth (int width);

/** The user area of the main display (the first one marked main, else the first one); 1920 x
    1080 where there is no display at all. */
juce::Rectangle<int> mainUserArea();
} // namespace velotone::editorSize

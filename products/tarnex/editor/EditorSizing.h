#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tarnex::EditorSizing
{

/** The header (73) and footer (40) strips around the instrument panel, in design units. */
constexpr int headerHeight = 73;
constexpr int footerHeight = 40;
constexpr int stripsHeight = headerHeight + footerHeight;

/** The instrument panel with both strips: the size the background image gives. */
constexpr float defaultDesignWidth = 2579.0f;
constexpr float defaultDesignHeight = 1608.0f;

/** Height of the effects and cross-modulation strip, and of the main section below it. */
constexpr int effectsHeight = 375;
constexpr int mainSectionHeight = 1120;

constexpr int minimumWidth = 515;
constexpr int minimumHeight = 224;

/** The design size the background gives: its width, and its height plus both strips. A
    background that is missing or empty keeps the default, so no size or scale is ever 0. */
juce::Point<float> designSizeFor (const juce::Image& background);

/** The largest editor: 97 % of the display's user area, 92 % in Reaper, truncated; never
    below the minimum size. */
juce::Point<int> maximumSizeFor (juce::Rectangle<int> userArea, bool inReaper);

/** width / designWidth, or 1 when either is not positive. */
float scaleFor (float width, float designWidth);

} // namespace Tarnex::EditorSizing

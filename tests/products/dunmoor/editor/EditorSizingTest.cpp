/*
 * Checks the arithmetic that turns stored settings and the display's area into window limits, a
 * usable scale and a tooltip time, without opening an editor. The limits are computed first and
 * then bound the scale, so the second test feeds the result of one function into the other.
 */
#include "dunmoor/editor/EditorSizing.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
namespace sizing = Dunmoor::EditorSizing;

// The lower limit is a quarter of the full size, 2600 / 4 = 650. The upper one is 97 % of the
// display, 1920 * 0.97 = 1862 cut down, or 92 % in Reaper, 1766. It stops at twice the full size,
// 5200, which also applies without a display.
TEST (DunmoorEditorSizing, LimitsFollowTheMainDisplayAndTheHost)
{
    struct Case
    {
        const char* what;
        bool extended;
        std::optional<juce::Rectangle<int>> area;
        bool reaper;
        int minW, minH, maxW, maxH;
    };

    const Case cases[] {
        { "extended, 1920 x 1040", true, juce::Rectangle<int> (0, 0, 1920, 1040), false, 650, 349, 1862, 1008 },
        { "extended, 1920 x 1040, Reaper", true, juce::Rectangle<int> (0, 0, 1920, 1040), true, 650, 349, 1766, 956 },
        { "normal, 1920 x 1040", false, juce::Rectangle<int> (0, 0, 1920, 1040), false, 650, 293, 1862, 1008 },
        { "extended, no display", true, std::nullopt, false, 650, 349, 5200, 2792 },
        { "normal, huge display", false, juce::Rectangle<int> (0, 0, 8000, 5000), false, 650, 293, 5200, 2344 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto limits = sizing::computeLimits (c.extended, c.area, c.reaper);
        EXPECT_EQ (limits.minimumWidth, c.minW);
        EXPECT_EQ (limits.minimumHeight, c.minH);
        EXPECT_EQ (limits.maximumWidth, c.maxW);
        EXPECT_EQ (limits.maximumHeight, c.maxH);
    }
}

TEST (DunmoorEditorSizing, AStoredScaleIsBroughtInsideTheLimits)
{
    const auto limits = sizing::computeLimits (true, juce::Rectangle<int> (0, 0, 1920, 1040), false);
    // The width sets the bound: at 1862 / 2600, about 0.716, the extended view is 1000 high, still
    // under the 1008 allowed.
    const auto largest = 1862.0f / 2600.0f;

    struct Case
    {
        const char* what;
        juce::var stored;
        float expected;
    };

    // Values that are no number give the default 0.5, while numbers out of range, infinities
    // included, go to the nearer limit. Converting a word straight to a double would give 0 and so
    // wrongly end at 0.25.
    const Case cases[] {
        { "in range", 0.6, 0.6f },
        { "an int", 1, largest },
        { "number text", "0.55", 0.55f },
        { "a word", "large", 0.5f },
        { "empty text", "", 0.5f },
        { "missing", juce::var(), 0.5f },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 0.5f },
        { "infinity", std::numeric_limits<double>::infinity(), largest },
        { "minus infinity", -std::numeric_limits<double>::infinity(), 0.25f },
        { "too small", 0.01, 0.25f },
        { "negative", -3.0, 0.25f },
        { "too large", 7.5, largest },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (sizing::sanitiseScale (c.stored, true, limits), c.expected);
    }
}

// Index + 1 seconds, held between 1 and 5. Text holding a number counts as that number, so "3"
// gives 4000 ms; other text and a missing value count as index 0.
TEST (DunmoorEditorSizing, TooltipTimeoutIsOneToFiveSeconds)
{
    const std::pair<juce::var, int> cases[] { { 0, 1000 }, { 1, 2000 }, { 4, 5000 }, { 9, 5000 }, { -2, 1000 }, { "3", 4000 }, { "soon", 1000 }, { juce::var(), 1000 } };

    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE (stored.toString());
        EXPECT_EQ (sizing::tooltipTimeoutMs (stored), expected);
    }
}

} // namespace

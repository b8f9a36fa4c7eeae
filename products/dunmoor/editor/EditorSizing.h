#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The editor's design surface and the rules that size its window: the surface is one fixed
    layout, 2600 wide and 1172 (normal view) or 1396 (extended view) high, scaled uniformly to
    the window. Pure functions; any thread. */
namespace Dunmoor::EditorSizing
{

inline constexpr int designWidth = 2600;
inline constexpr int normalHeight = 1172;
inline constexpr int extendedHeight = 1396;
inline constexpr int headerHeight = 73;
inline constexpr int footerHeight = 40;
inline constexpr int minimumWidth = 650;
inline constexpr int maximumWidth = 2 * designWidth;
inline constexpr float defaultScale = 0.5f;
inline constexpr bool defaultExtendedMode = true;
inline constexpr float resizerSide = 24.0f; // design units

constexpr int designHeight (bool extended) noexcept { return extended ? extendedHeight : normalHeight; }

struct Limits
{
    int minimumWidth, minimumHeight, maximumWidth, maximumHeight;
};

/** The window's limits for a view: at least 650 wide and a quarter of the design high; at most
    twice the design, and no more than 97 % of the main display's user area (92 % in Reaper,
    whose window frame takes more). Without a main display only the design bounds hold. */
Limits computeLimits (bool extended, std::optional<juce::Rectangle<int>> mainDisplayUserArea, bool isReaper) noexcept;

/** The scale to open at: the stored "scaleFactor" when it reads as a number, brought inside the
    limits (an infinity goes to the nearer end); 0.5 when it does not read as a number (a word,
    NaN, nothing). */
float sanitiseScale (const juce::var& stored, bool extended, const Limits& limits) noexcept;

/** The tooltip time-out for the stored "TimeoutLength" index: (index + 1) seconds, the index
    clamped to the dialogue's options 0..4. */
int tooltipTimeoutMs (const juce::var& storedIndex) noexcept;

} // namespace Dunmoor::EditorSizing

/*
 * Turns the view, the display area and stored settings into window limits, an opening scale and a
 * tooltip time-out. The limits from computeLimits feed sanitiseScale, which needs the same view,
 * since both work from that view's design height. Stored values pass through readNumber first, and
 * its empty result makes the caller fall back to a default.
 */
#include "dunmoor/editor/EditorSizing.h"

#include <cmath>

namespace Dunmoor::EditorSizing
{
namespace
{
    constexpr float displayShare = 0.97f;
    constexpr float reaperDisplayShare = 0.92f;
    constexpr int maximumTimeoutIndex = 4;

    std::optional<double> readNumber (const juce::var& value) noexcept
    {
        if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
            return static_cast<double> (value);

        if (value.isString())
        {
            // A settings file edited by hand holds text: only a whole decimal number counts.
            const auto text = value.toString().trim();

            if (text.containsOnly ("0123456789.-+eE") && text.containsAnyOf ("0123456789"))
                return text.getDoubleValue();
        }

        return std::nullopt;
    }
} // namespace

Limits computeLimits (bool extended, std::optional<juce::Rectangle<int>> userArea, bool isReaper) noexcept
{
    const auto h = designHeight (extended);
    auto maxW = static_cast<float> (maximumWidth);
    auto maxH = static_cast<float> (2 * h);

    if (userArea.has_value())
    {
        const auto share = isReaper ? reaperDisplayShare : displayShare;
        maxW = juce::jmin (maxW, static_cast<float> (userArea->getWidth()) * share);
        maxH = juce::jmin (maxH, static_cast<float> (userArea->getHeight()) * share);
    }

    // Fractions are cut off, so the maxima never exceed the display share. The extended view on a
    // 1920 x 1040 area gets a minimum height of 349 and maxima of 1862 x 1008.
    return { minimumWidth, static_cast<int> (static_cast<float> (h) * 0.25f), static_cast<int> (maxW), static_cast<int> (maxH) };
}

float sanitiseScale (const juce::var& stored, bool extended, const Limits& limits) noexcept
{
    const auto number = readNumber (stored);

    if (! number.has_value() || std::isnan (*number))
        return defaultScale;

    const auto h = static_cast<double> (designHeight (extended));
    const auto lowest = juce::jmax (limits.minimumWidth / static_cast<double> (designWidth), limits.minimumHeight / h);
    // The tighter maximum wins: 1862 / 2600 is about 0.716 and 1008 / 1396 about 0.722, so 0.716
    // holds. On a very small display the maximum could fall below the minimum; the outer jmax then
    // lets the minimum win and keeps the range ordered for jlimit.
    const auto highest = juce::jmax (lowest, juce::jmin (limits.maximumWidth / static_cast<double> (designWidth), limits.maximumHeight / h));
    return static_cast<float> (juce::jlimit (lowest, highest, *number));
}

int tooltipTimeoutMs (const juce::var& storedIndex) noexcept
{
    const auto index = readNumber (storedIndex).value_or (0.0);
    // NaN is caught and the range clamped before the cast, because converting NaN or an
    // out-of-range double to int is undefined. Index 2 gives 3000 ms, 9 gives 5000.
    const auto clamped = std::isnan (index) ? 0 : static_cast<int> (juce::jlimit (0.0, static_cast<double> (maximumTimeoutIndex), index));
    return (clamped + 1) * 1000;
}

} // namespace Dunmoor::EditorSizing

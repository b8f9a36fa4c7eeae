/*
 * Turns a display's user area into the editor's opening size and limits. Stored sizes pass through
 * positiveNumber and are then held between the minimum constants and maximumSize, while unusable
 * ones fall back to defaultSize. Only mainUserArea asks the desktop anything.
 */
#include "velotone/editor/EditorSize.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <optional>

namespace velotone::editorSize
{
namespace
{
std::optional<double> positiveNumber (const juce::var& value)
{
    // Strings pass because state read back from text holds numbers as text; "abc" converts to 0
    // and fails the range test below.
    if (! (value.isInt() || value.isInt64() || value.isDouble() || value.isString()))
        return std::nullopt;

    const auto number = static_cast<double> (value);
    return std::isfinite (number) && number >= 1.0 ? std::optional<double> (number) : std::nullopt;
}
} // namespace

juce::Point<float> defaultSize (juce::Rectangle<int> userArea)
{
    const auto width = static_cast<int> (userArea.getWidth() * 0.6);
    return { static_cast<float> (width), static_cast<float> (width) * heightPerWidth };
}

juce::Point<int> maximumSize (juce::Rectangle<int> userArea)
{
    // On a tiny area the minimum wins, so the upper limit given to jlimit is never below the lower
    // one.
    return { juce::jmax (minimumWidth, static_cast<int> (0.97 * userArea.getWidth())),
             juce::jmax (minimumHeight, static_cast<int> (0.97 * userArea.getHeight())) };
}

juce::Point<float> sizeFromStored (const juce::var& width, const juce::var& height, juce::Rectangle<int> userArea)
{
    const auto w = positiveNumber (width);
    const auto h = positiveNumber (height);

    if (! w.has_value() || ! h.has_value())
        return defaultSize (userArea);

    const auto maximum = maximumSize (userArea);
    return { static_cast<float> (juce::jlimit<double> (minimumWidth, maximum.x, *w)),
             static_cast<float> (juce::jlimit<double> (minimumHeight, maximum.y, *h)) };
}

int heightForWidth (int width)
{
    // Truncates: 323 gives 100, one below minimumHeight, so callers apply that limit themselves.
    return static_cast<int> (static_cast<float> (width) * 0.3125386f);
}

juce::Rectangle<int> mainUserArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    if (const auto* main = displays.getPrimaryDisplay())
        return main->userArea;

    if (! displays.displays.isEmpty())
        return displays.displays.getReference (0).userArea;

    return { 0, 0, 1920, 1080 };
}
} // namespace velotone::editorSize

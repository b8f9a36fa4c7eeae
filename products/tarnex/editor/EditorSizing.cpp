/*
 * Turns the background image and the display's user area into the editor's design size, largest
 * size and scale, with a fallback for empty or non-positive input.
 */
#include "tarnex/editor/EditorSizing.h"

namespace Tarnex::EditorSizing
{

juce::Point<float> designSizeFor (const juce::Image& background)
{
    if (! background.isValid() || background.getWidth() <= 0 || background.getHeight() <= 0)
        return { defaultDesignWidth, defaultDesignHeight };

    return { (float) background.getWidth(), (float) (background.getHeight() + stripsHeight) };
}

juce::Point<int> maximumSizeFor (juce::Rectangle<int> userArea, bool inReaper)
{
    // A user area 1920 wide allows 1862 (1862.4 truncated), or 1766 in Reaper.
    const auto share = inReaper ? 0.92 : 0.97;
    return { juce::jmax (minimumWidth, (int) (userArea.getWidth() * share)),
             juce::jmax (minimumHeight, (int) (userArea.getHeight() * share)) };
}

float scaleFor (float width, float designWidth)
{
    return width > 0.0f && designWidth > 0.0f ? width / designWidth : 1.0f;
}

} // namespace Tarnex::EditorSizing

/*
 * Keeps a toggle button's on and off pictures, and limits the mouse to an area inside its edges.
 */
#include "tarnex/widgets/KVJuce_ImageSwitch.h"

namespace Tarnex
{

KVJuce_ImageSwitch::KVJuce_ImageSwitch (juce::Image onImage, juce::Image offImage)
    : korvane::gui::MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      on (std::move (onImage)), off (std::move (offImage))
{
}

void KVJuce_ImageSwitch::setImages (juce::Image onImage, juce::Image offImage)
{
    on = std::move (onImage);
    off = std::move (offImage);
    repaint();
}

bool KVJuce_ImageSwitch::hitTest (int x, int y)
{
    // The margin comes from the width on both axes: a 40 by 20 switch has a margin of 4 and takes
    // x 4 to 35 and y 4 to 15.
    const auto edge = juce::roundToInt (0.1 * getWidth());
    const auto insideOn = [edge] (int p, int size) { return size - 2 * edge >= 1 && p >= edge && p < size - edge; };
    return insideOn (x, getWidth()) && insideOn (y, getHeight());
}

void KVJuce_ImageSwitch::mouseEnter (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The base class still needs the event to track its hover state.
    juce::ToggleButton::mouseEnter (e);
}

void KVJuce_ImageSwitch::mouseExit (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    juce::ToggleButton::mouseExit (e);
}

} // namespace Tarnex

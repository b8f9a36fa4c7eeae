/*
 * Cuts the strip into frame 0 for normal and frame 1 for pressed, then hands both to the setup
 * shared with Tarnex's other image buttons.
 */
#include "tarnex/widgets/ImageButton.h"

#include "tarnex/widgets/ImageButtonSetup.h"
#include "tarnex/widgets/WidgetImages.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

ImageButton::ImageButton (const juce::Image& twoFrameStrip)
    : downImage (Tarnex::stripFrame (twoFrameStrip, 1, 2)),
      normalImage (Tarnex::stripFrame (twoFrameStrip, 0, 2))
{
    Tarnex::setButtonImages (*this, normalImage, downImage);
    setMouseClickGrabsKeyboardFocus (false);
}

} // namespace tarnex_forms
} // namespace korvane::gui

/*
 * Configures the translucent overlay to take mouse clicks itself.
 */
#include "gui/alerts/AlertOverlayComponent.h"

namespace korvane::gui
{

AlertOverlayComponent::AlertOverlayComponent() : TranslucentOverlay (0.55f, 0.0f)
{
    setInterceptsMouseClicks (true, true);
}

} // namespace korvane::gui

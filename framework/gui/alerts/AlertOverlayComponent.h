#pragma once

#include "gui/shared/TranslucentOverlay.h"

namespace korvane::gui
{

/** The dimming layer behind modal alerts: it covers the whole parent and takes its clicks.
    Message thread. */
class AlertOverlayComponent : public TranslucentOverlay
{
public:
    AlertOverlayComponent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertOverlayComponent)
};

} // namespace korvane::gui

#pragma once

#include "gui/alerts/AlertManager.h"

namespace Dunmoor
{

/** The editor's alert manager: notifications appear in the top-right corner of the panel
    (78 % and 2 % of its size, 20 % wide and 10 % high, rounded); alerts with buttons keep the
    framework's placement. Message thread. */
class AlertManager : public korvane::gui::AlertManager
{
public:
    juce::Rectangle<int> getNotificationBounds() const override;
};

} // namespace Dunmoor

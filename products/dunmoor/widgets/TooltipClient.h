#pragma once

#include "gui/shared/TooltipClient.h"

namespace Dunmoor::Components
{

/** The value tip of a Dunmoor control: 40 units right of and below the control's centre, or
    left of it for the two envelope velocity knobs, whose right neighbours the tip would hide. */
class TooltipClient : public korvane::gui::TooltipClient
{
public:
    using korvane::gui::TooltipClient::TooltipClient;

    juce::Point<int> getTipPosition() const override;
};

} // namespace Dunmoor::Components

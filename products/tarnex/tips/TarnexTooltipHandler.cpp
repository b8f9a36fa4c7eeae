/*
 * Ties tip height to the panel's width: 1510 pixels give 33.
 */
#include "tarnex/tips/TarnexTooltipHandler.h"

int Tarnex_TooltipHandler::getTipHeight() const
{
    return juce::jmax (minimumTipHeight, panel != nullptr ? (int) (panel->getWidth() * 0.022) : 0);
}

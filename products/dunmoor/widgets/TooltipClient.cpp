/*
 * Picks the tip's offset by the owner's name: a 100 by 60 owner gives (90, 70), or (10, 70) for
 * the two velocity names.
 */
#include "dunmoor/widgets/TooltipClient.h"

namespace Dunmoor::Components
{

juce::Point<int> TooltipClient::getTipPosition() const
{
    const auto name = owner.getName();
    const bool opensLeft = name == "Env1Velocity" || name == "Env2Velocity";
    return { owner.getWidth() / 2 + (opensLeft ? -40 : 40), owner.getHeight() / 2 + 40 };
}

} // namespace Dunmoor::Components

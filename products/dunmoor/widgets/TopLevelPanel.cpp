/*
 * Converts a panel point into the parent's coordinates, which setTopLeftPosition() expects, so c
 * must already sit inside its panel when this is called.
 */
#include "dunmoor/widgets/TopLevelPanel.h"

namespace Dunmoor::Components
{

void setTopLeftInPanel (juce::Component& c, int x, int y)
{
    const juce::Point<int> point (x, y);
    auto* panel = c.findParentComponentOfClass<TopLevelPanel>();
    auto* parent = c.getParentComponent();

    const auto inParent = parent == nullptr ? (panel == nullptr ? point : panel->localPointToGlobal (point))
                                            : parent->getLocalPoint (panel, point);
    c.setTopLeftPosition (inParent);
}

} // namespace Dunmoor::Components

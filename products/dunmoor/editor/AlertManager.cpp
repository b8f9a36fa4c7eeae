/*
 * Places notifications by fractions of the parent's current size, so the rectangle is in the
 * parent's coordinates, and is empty while there is no parent.
 */
#include "dunmoor/editor/AlertManager.h"

namespace Dunmoor
{

juce::Rectangle<int> AlertManager::getNotificationBounds() const
{
    const auto* owner = getParentComponent();

    if (owner == nullptr)
        return {};

    const auto share = [] (int length, float fraction) { return juce::roundToInt (static_cast<float> (length) * fraction); };
    const auto w = owner->getWidth(), h = owner->getHeight();
    return { share (w, 0.78f), share (h, 0.02f), share (w, 0.2f), share (h, 0.1f) };
}

} // namespace Dunmoor

/*
 * Holds the range and tells listeners of changes; cancelling first stops a direct call being
 * followed by a queued repeat.
 */
#include "tarnex/widgets/KV_CustomComponent.h"

namespace Tarnex
{

void KV_CustomComponent::setNormalisableRange (const juce::NormalisableRange<float>& newRange)
{
    range = newRange;
}

void KV_CustomComponent::handleAsyncUpdate()
{
    cancelPendingUpdate();
    listeners.call ([this] (Listener& l) { l.valueChanged (*this); });
}

} // namespace Tarnex

/*
 * Hands tip clients to reader threads through one atomic pointer, and checks components for a
 * bound client and for visibility within a panel.
 */
#include "gui/shared/TipRegistry.h"

namespace korvane::gui
{

void TipRegistry::publish (std::map<juce::String, Clients> clientsByParameterId)
{
    auto fresh = std::make_unique<const Registry> (std::move (clientsByParameterId));
    // The release pairs with the acquire in clientsOf, so a reader that sees the pointer also sees
    // the finished map. Moving the unique_ptr afterwards leaves the map at the same address.
    current.store (fresh.get(), std::memory_order_release);
    published.push_back (std::move (fresh));
}

const TipRegistry::Clients* TipRegistry::clientsOf (const juce::String& parameterId) const
{
    const auto* registry = current.load (std::memory_order_acquire);

    if (registry == nullptr)
        return nullptr;

    const auto found = registry->find (parameterId);
    return found != registry->end() ? &found->second : nullptr;
}

TooltipClient* findBoundTipClient (juce::Component* component)
{
    auto* client = dynamic_cast<TooltipClient*> (component);
    return client != nullptr && client->isBound() ? client : nullptr;
}

bool isShownWithin (juce::Component& component, const juce::Component* panel)
{
    // Whether the panel itself is on screen is the editor's business.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        // Tested before the panel comparison, so the panel's own visible flag counts, but not its
        // parents'.
        if (! c->isVisible())
            return false;

        if (c == panel)
            return true;
    }

    return false;
}

} // namespace korvane::gui

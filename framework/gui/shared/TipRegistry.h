#pragma once

#include "gui/shared/TooltipClient.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace korvane::gui
{

/** The value-tip clients of a panel by parameter ID, read from any thread (the audio thread
    among them) while the message thread may publish a new one. A registry is published whole,
    so a reader finds either none or a complete one; replaced registries stay alive, since a
    reader may still hold one. */
class TipRegistry
{
public:
    using Clients = std::vector<TooltipClient*>;

    /** Message thread. */
    void publish (std::map<juce::String, Clients> clientsByParameterId);

    /** Any thread: the clients bound to the ID, or null (also before anything is published). */
    const Clients* clientsOf (const juce::String& parameterId) const;

private:
    using Registry = std::map<juce::String, Clients>;

    std::atomic<const Registry*> current { nullptr };
    std::vector<std::unique_ptr<const Registry>> published;
};

/** The tip client of a component, when it is one bound to a parameter or a property. */
TooltipClient* findBoundTipClient (juce::Component* component);

/** Whether a component is visible all the way up to the panel (and inside it). */
bool isShownWithin (juce::Component& component, const juce::Component* panel);

} // namespace korvane::gui

#include "core/bindings/SubParameterLink.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

SubParameterLink::SubParameterLink (juce::RangedAudioParameter& hostParameter, int subParameterIndex)
    : host (&hostParameter), index (static_cast<std::uint8_t> (subParameterIndex))
{
    host->addListener (this);
}

SubParameterLink::~SubParameterLink()
{
    host->removeListener (this);
}

bool SubParameterLink::add (SubParameterReceiver& receiver)
{
    // Every product has at most this many voices.
    jassert (count < maxReceivers);

    if (count == maxReceivers)
        return false;

    receivers[count].store (&receiver);
    ++count;
    return true;
}

bool SubParameterLink::serves (const SubParameterReceiver& receiver) const noexcept
{
    for (size_t i = 0; i < count; ++i)
        if (receivers[i].load() == &receiver)
            return true;

    return false;
}

void SubParameterLink::forget (SubParameterReceiver& receiver)
{
    if (! serves (receiver))
        return;

    // The host holds its listener lock while it notifies: removing the listener waits for a
    // change being handed out, so no receiver is reached once it has gone.
    host->removeListener (this);

    for (size_t i = 0; i < count; ++i)
        if (receivers[i].load() == &receiver)
            receivers[i].store (nullptr);

    host->addListener (this);
}

void SubParameterLink::applyMacroOffset (size_t receiverIndex, float offset) noexcept
{
    if (receiverIndex >= count)
        return;

    auto* receiver = receivers[receiverIndex].load();

    if (receiver == nullptr || ! receiver->subParameterOffsetChanged (index, offset))
        return;

    const float value = host->getValue();

    if (accepts (value))
        receiver->subParameterChanged (index, value, *host);
}

bool SubParameterLink::accepts (float normalisedValue) const noexcept
{
    if (! std::isfinite (normalisedValue))
        return false;

    // Looked up on each change rather than kept: only host changes ask.
    const auto* lockSource = dynamic_cast<const ProcessorParameterBase*> (host);
    return lockSource == nullptr || ! lockSource->locked.load();
}

void SubParameterLink::parameterValueChanged (int, float newValue)
{
    if (! accepts (newValue))
        return;

    for (size_t i = 0; i < count; ++i)
        if (auto* receiver = receivers[i].load())
            receiver->subParameterChanged (index, newValue, *host);
}

SubParameterLink* SubParameterLinks::connect (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                              int subParameterIndex, SubParameterReceiver& receiver)
{
    const auto byId = [] (const std::unique_ptr<SubParameterLink>& link, const juce::String& key) { return link->getParameterId() < key; };
    auto at = std::lower_bound (links.begin(), links.end(), id, byId);

    if (at == links.end() || (*at)->getParameterId() != id)
    {
        auto* host = state.getParameter (id);

        if (host == nullptr)
        {
            // Every caller passes an ID of the product's own parameter set.
            jassertfalse;
            return nullptr;
        }

        at = links.insert (at, std::make_unique<SubParameterLink> (*host, subParameterIndex));
    }

    // One ID always names the same sub-parameter of the same kind of modulator.
    jassert ((*at)->getSubParameterIndex() == subParameterIndex);

    return (*at)->add (receiver) ? at->get() : nullptr;
}

SubParameterLink* SubParameterLinks::find (const juce::String& id) const noexcept
{
    const auto byId = [] (const std::unique_ptr<SubParameterLink>& link, const juce::String& key) { return link->getParameterId() < key; };
    const auto at = std::lower_bound (links.begin(), links.end(), id, byId);
    return at != links.end() && (*at)->getParameterId() == id ? at->get() : nullptr;
}

void SubParameterLinks::forget (SubParameterReceiver& receiver)
{
    for (auto& link : links)
        link->forget (receiver);
}

} // namespace korvane

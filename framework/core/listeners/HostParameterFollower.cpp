/*
 * Turns a host parameter's normalised notifications into values in its own units. A change passes
 * the lock check, is converted into the atomic cache, and then reaches the callback either
 * directly or through the async updater. The callback reads the cache when it runs, so a late
 * update delivers the newest value.
 */
#include "core/listeners/HostParameterFollower.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <cmath>

namespace korvane
{

HostParameterFollower::~HostParameterFollower()
{
    detach();
}

void HostParameterFollower::detach()
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);

    // Cleared so that a repeated detach does nothing.
    hostParameter = nullptr;
    lockable = nullptr;
}

void HostParameterFollower::follow (juce::RangedAudioParameter* parameter)
{
    detach();

    if (parameter == nullptr)
        return;

    hostParameter = parameter;
    lockable = dynamic_cast<const ProcessorParameterBase*> (parameter);
    isInteger = parameter->getNormalisableRange().interval == 1.0f;
    // Needs hostParameter and isInteger set already, and runs before listening starts so that the
    // cache begins with the current value.
    setCachedValue (parameter->getValue());
    parameter->addListener (this);
}

void HostParameterFollower::parameterValueChanged (int, float newValue)
{
    if (lockable != nullptr && lockable->locked.load())
        return;

    setCachedValue (newValue);
    triggerUpdate();
}

void HostParameterFollower::setCachedValue (float normalisedValue)
{
    if (hostParameter == nullptr)
        return;

    auto value = hostParameter->getNormalisableRange().convertFrom0to1 (normalisedValue);

    // On a linear range of 0 to 10 with interval 1, position 0.26 converts to 2.6 and is cached as
    // 3.
    if (isInteger)
        value = std::round (value);

    cachedValue.store (value);
}

void HostParameterFollower::triggerUpdate()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void HostParameterFollower::handleAsyncUpdate()
{
    if (onValueChanged)
        onValueChanged (cachedValue.load());
}

} // namespace korvane

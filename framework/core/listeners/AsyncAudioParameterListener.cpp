#include "core/listeners/AsyncAudioParameterListener.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <cmath>

namespace korvane
{

AsyncAudioParameterListener::~AsyncAudioParameterListener()
{
    detach();
}

void AsyncAudioParameterListener::detach()
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);

    hostParameter = nullptr;
    lockable = nullptr;
}

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter,
                                                     std::function<void (float)> callback)
{
    jassert (parameter != nullptr);
    jassert (callback != nullptr);

    detach();

    if (parameter == nullptr)
        return;

    hostParameter = parameter;
    lockable = dynamic_cast<const ProcessorParameterBase*> (parameter);
    isInteger = parameter->getNormalisableRange().interval == 1.0f;

    setCachedValue (parameter->getValue());
    onValueChanged = std::move (callback);
    parameter->addListener (this);

    if (onValueChanged)
        onValueChanged (cachedValue.load());
}

void AsyncAudioParameterListener::parameterValueChanged (int, float newValue)
{
    if (lockable != nullptr && lockable->locked.load())
        return;

    setCachedValue (newValue);
    triggerUpdate();
}

void AsyncAudioParameterListener::setCachedValue (float normalisedValue)
{
    if (hostParameter == nullptr)
        return;

    auto value = hostParameter->getNormalisableRange().convertFrom0to1 (normalisedValue);

    if (isInteger)
        value = std::round (value);

    cachedValue.store (value);
}

void AsyncAudioParameterListener::triggerUpdate()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void AsyncAudioParameterListener::handleAsyncUpdate()
{
    if (onValueChanged)
        onValueChanged (cachedValue.load());
}

} // namespace korvane

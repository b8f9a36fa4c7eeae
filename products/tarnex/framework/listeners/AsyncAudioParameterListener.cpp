#include "tarnex/framework/listeners/AsyncAudioParameterListener.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <cmath>

namespace korvane
{

AsyncAudioParameterListener::~AsyncAudioParameterListener()
{
    detach();
    cancelPendingUpdate();
}

void AsyncAudioParameterListener::detach()
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);

    hostParameter = nullptr;
    lockable = nullptr;
}

void AsyncAudioParameterListener::attach (juce::RangedAudioParameter* parameter)
{
    detach();

    if (parameter == nullptr)
        return;

    hostParameter = parameter;
    lockable = dynamic_cast<const ProcessorParameterBase*> (parameter);
    integerMode = parameter->getNormalisableRange().interval == 1.0f;
    setCachedValue (parameter->getValue());
    parameter->addListener (this);
}

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter,
                                                     std::function<void (float)> newCallback)
{
    attach (parameter);
    callback = std::move (newCallback);

    if (hostParameter != nullptr && callback)
        callback (cachedValue.load());
}

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter)
{
    attach (parameter);

    if (hostParameter != nullptr)
        triggerAsyncUpdate();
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
    if (hostParameter == nullptr || ! std::isfinite (normalisedValue))
        return;

    auto value = hostParameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue));

    if (integerMode)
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
    if (callback)
        callback (cachedValue.load());
}

void AsyncAudioParameterListener::setParameterValue (float value)
{
    if (hostParameter == nullptr || ! std::isfinite (value))
        return;

    if (integerMode)
        value = std::round (value);

    const auto& range = hostParameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));

    hostParameter->beginChangeGesture();
    hostParameter->setValueNotifyingHost (normalised);
    hostParameter->endChangeGesture();
}

} // namespace korvane

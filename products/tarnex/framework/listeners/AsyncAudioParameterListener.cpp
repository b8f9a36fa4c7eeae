/*
 * Carries a host parameter's value to a callback and GUI values back to the host. Attaching with a
 * new callback reports at once; attaching without one goes through the async update.
 */
#include "tarnex/framework/listeners/AsyncAudioParameterListener.h"

#include <cmath>

namespace korvane
{

AsyncAudioParameterListener::~AsyncAudioParameterListener()
{
    // A pending update must not fire on an object that is being destroyed.
    cancelPendingUpdate();
}

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter,
                                                     std::function<void (float)> newCallback)
{
    follow (parameter);
    onValueChanged = std::move (newCallback);

    if (hostParameter != nullptr && onValueChanged)
        onValueChanged (cachedValue.load());
}

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter)
{
    follow (parameter);

    if (hostParameter != nullptr)
        triggerAsyncUpdate();
}

void AsyncAudioParameterListener::setCachedValue (float normalisedValue)
{
    // Tested before clamping, because a NaN would pass through jlimit unchanged.
    if (std::isfinite (normalisedValue))
        HostParameterFollower::setCachedValue (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

void AsyncAudioParameterListener::setParameterValue (float value)
{
    if (hostParameter == nullptr || ! std::isfinite (value))
        return;

    if (isInteger)
        value = std::round (value);

    // In integer mode on a linear range of 0 to 4, 2.6 is rounded to 3 and sent as 0.75.
    const auto& range = hostParameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));

    hostParameter->beginChangeGesture();
    hostParameter->setValueNotifyingHost (normalised);
    hostParameter->endChangeGesture();
}

} // namespace korvane

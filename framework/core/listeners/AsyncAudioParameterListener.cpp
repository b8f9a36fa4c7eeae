/*
 * Binds a callback to a host parameter through the base class and reports the current value
 * straight away.
 */
#include "core/listeners/AsyncAudioParameterListener.h"

namespace korvane
{

void AsyncAudioParameterListener::attachToParameter (juce::RangedAudioParameter* parameter,
                                                     std::function<void (float)> callback)
{
    jassert (parameter != nullptr);
    jassert (callback != nullptr);

    follow (parameter);

    // A null parameter still detaches the previous one, but the earlier callback stays stored and
    // is not called.
    if (parameter == nullptr)
        return;

    onValueChanged = std::move (callback);

    if (onValueChanged)
        onValueChanged (cachedValue.load());
}

} // namespace korvane

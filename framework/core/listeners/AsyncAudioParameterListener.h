#pragma once

#include "core/family/CoreFamily.h"
#include "core/listeners/HostParameterFollower.h"

#include <functional>

namespace korvane
{
inline namespace core_family
{

/** The framework's listener of one host parameter (see HostParameterFollower): its callback,
    parameter, cached value and integer flag are open to the controls that use it. */
class AsyncAudioParameterListener : public HostParameterFollower
{
public:
    AsyncAudioParameterListener() = default;

    using HostParameterFollower::onValueChanged;
    using HostParameterFollower::hostParameter;
    using HostParameterFollower::cachedValue;
    using HostParameterFollower::isInteger;

    /** Detaches from the previous parameter and follows this one. The callback, which must not
        be empty, is called at once on the calling thread with the current value. */
    void attachToParameter (juce::RangedAudioParameter* parameter, std::function<void (float)> callback);
};

} // inline namespace core_family
} // namespace korvane

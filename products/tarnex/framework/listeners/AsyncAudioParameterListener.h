#pragma once

#include "core/listeners/HostParameterFollower.h"
#include "tarnex/framework/family/TarnexFamily.h"

#include <functional>

namespace korvane
{
inline namespace tarnex_family
{

/** Tarnex's GUI-side listener of one host parameter (see HostParameterFollower), which also
    writes GUI values back to the host. Attach, detach and setParameterValue run on the message
    thread.
*/
class AsyncAudioParameterListener : public HostParameterFollower
{
public:
    AsyncAudioParameterListener() = default;
    ~AsyncAudioParameterListener() override;

    /** Follows this parameter from now on and calls the callback at once with its value. */
    void attachToParameter (juce::RangedAudioParameter* parameter, std::function<void (float)> callback);

    /** Follows this parameter with the callback kept; its value is reported asynchronously. */
    void attachToParameter (juce::RangedAudioParameter* parameter);

    /** The range's value of a normalised position, rounded in integer mode; positions off
        [0, 1] are clamped and a value that is not finite is ignored. */
    void setCachedValue (float normalisedValue) override;

    /** Sets the host parameter to this value (rounded in integer mode, snapped to the range)
        inside one change gesture; the host and every listener are told. */
    void setParameterValue (float value);

    float getCachedValue() const noexcept { return cachedValue.load(); }
    bool isIntegerMode() const noexcept { return isInteger; }
    juce::RangedAudioParameter* getParameter() const noexcept { return hostParameter; }
};

} // inline namespace tarnex_family
} // namespace korvane

#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace korvane
{

struct ProcessorParameterBase;

inline namespace tarnex_family
{

/** Tarnex's GUI-side listener of one host parameter: reports the parameter's value, in its
    own units, on the message thread, and writes GUI values back to the host.

    Changes may arrive on any thread; only the atomic cached value is written there. A change
    on the message thread is reported at once, any other through one asynchronous update.
    Changes of a locked parameter are ignored. Attach, detach and setParameterValue run on the
    message thread.
*/
class AsyncAudioParameterListener : public juce::AudioProcessorParameter::Listener,
                                    public juce::AsyncUpdater
{
public:
    AsyncAudioParameterListener() = default;
    ~AsyncAudioParameterListener() override;

    /** Follows this parameter from now on and calls the callback at once with its value. */
    void attachToParameter (juce::RangedAudioParameter* parameter, std::function<void (float)> callback);

    /** Follows this parameter with the callback kept; its value is reported asynchronously. */
    void attachToParameter (juce::RangedAudioParameter* parameter);

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** The range's value of a normalised position, rounded in integer mode. */
    void setCachedValue (float normalisedValue);

    /** Reports the cached value: at once on the message thread, otherwise asynchronously. */
    void triggerUpdate();

    void handleAsyncUpdate() override;

    /** Sets the host parameter to this value (rounded in integer mode, snapped to the range)
        inside one change gesture; the host and every listener are told. */
    void setParameterValue (float value);

    float getCachedValue() const noexcept { return cachedValue.load(); }
    bool isIntegerMode() const noexcept { return integerMode; }
    juce::RangedAudioParameter* getParameter() const noexcept { return hostParameter; }

private:
    void attach (juce::RangedAudioParameter* parameter);
    void detach();

    std::function<void (float)> callback;
    juce::RangedAudioParameter* hostParameter = nullptr;
    std::atomic<float> cachedValue { 0.0f };
    bool integerMode = false;
    const ProcessorParameterBase* lockable = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AsyncAudioParameterListener)
};

} // inline namespace tarnex_family
} // namespace korvane

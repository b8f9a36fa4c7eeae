#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace korvane
{

struct ProcessorParameterBase;

/** What every family's host-parameter listener shares: follows one host parameter and
    reports its value, in the parameter's own units, on the message thread.

    Changes may arrive on any thread; only the atomic cached value is written there. A change
    made on the message thread is reported at once, any other through one asynchronous update,
    so several changes before it is handled collapse into one callback with the latest value.
    Changes of a locked korvane::ProcessorParameterBase parameter are ignored. Following and
    detaching run on the message thread.
*/
class HostParameterFollower : public juce::AudioProcessorParameter::Listener,
                              public juce::AsyncUpdater
{
public:
    ~HostParameterFollower() override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** Stores the value of a normalised position: the range's unsnapped conversion, rounded
        to the nearest integer (halves away from zero) for integer parameters. */
    virtual void setCachedValue (float normalisedValue);

    void handleAsyncUpdate() override;

    /** Reports the cached value: directly on the message thread, otherwise asynchronously. */
    void triggerUpdate();

protected:
    HostParameterFollower() = default;

    /** Stops following the previous parameter and follows this one (none when null), with
        its current value cached. */
    void follow (juce::RangedAudioParameter* parameter);
    void detach();

    /** Receives the parameter's value in its own units, on the message thread. */
    std::function<void (float)> onValueChanged;

    /** Not owned; null until attached. */
    juce::RangedAudioParameter* hostParameter = nullptr;

    /** The last value, in the parameter's units. */
    std::atomic<float> cachedValue { 0.0f };

    /** The parameter's range interval is exactly 1, so values are rounded to integers. */
    bool isInteger = false;

private:
    // The lock flag of the attached parameter, when it carries one; looked up once on attaching
    // so the notification path needs no cast.
    const ProcessorParameterBase* lockable = nullptr;

    JUCE_DECLARE_NON_COPYABLE (HostParameterFollower)
};

} // namespace korvane

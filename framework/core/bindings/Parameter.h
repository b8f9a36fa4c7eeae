#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/bindings/LinearRamp.h"
#include "core/bindings/ParameterQueue.h"

#include <array>
#include <atomic>
#include <functional>

namespace korvane
{

struct ProcessorParameterBase;

/** The audio-side binding of one host parameter.

    A binding listens to its host parameter, keeps the target in the parameter's own units and
    hands values to a callback installed by the module that owns it. The kinds differ in how a
    change travels: see RampedParameter, RampedQueueableParameter and StaticParameter.

    The host parameter must outlive the binding.
*/
class Parameter : public juce::AudioProcessorParameter::Listener
{
public:
    using ValueCallback = std::function<void (float)>;
    using QueueCallback = std::function<void()>;

    Parameter() = default;
    ~Parameter() override;

    void parameterValueChanged (int parameterIndex, float newValue) override = 0;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Finds the host parameter with this ID, takes its current value as target and starts
        listening to it. An ID the state does not hold leaves the binding detached: it then
        delivers nothing.
    */
    virtual void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    /** Delivers a value to the callback when one is due. */
    virtual void update (float numSamples) = 0;

    virtual void setSampleRate (float newSampleRate);
    virtual void snapToTarget();

    /** One ramp step; a stage reading the binding per sample calls this per sample. */
    virtual float getNextValue();

    void setCallback (ValueCallback callback, juce::String id);

    /** Keeps the binding processed in the owner's next drain (used while modulators run). */
    void requestRampQueue();

    /** Installed by the owning processing base. `processingThread` points at the ID of the
        thread that last processed the owner's bindings; a change reported on any thread other
        than that one and the message thread is queued instead of being applied there.
    */
    void setQueueCallbacks (QueueCallback change, QueueCallback rampContinuation,
                            const std::atomic<juce::Thread::ThreadID>* processingThread);

    bool isAttached() const noexcept                            { return hostParameter != nullptr; }
    juce::RangedAudioParameter* getHostParameter() const noexcept { return hostParameter; }
    const juce::String& getParameterId() const noexcept         { return parameterId; }
    float getTarget() const noexcept                            { return ramp.target.load(); }
    float getSampleRate() const noexcept                        { return sampleRate; }
    const LinearRamp& getRamp() const noexcept                  { return ramp; }

    /** The binding's place in a queue of each kind; only ParameterQueue touches it. */
    struct QueueLink
    {
        std::atomic<bool> pending { false };
        Parameter* next = nullptr;
    };

    QueueLink& getQueueLink (ParameterQueue::Kind kind) noexcept { return queueLinks[static_cast<size_t> (kind)]; }

protected:
    /** True on the thread that last processed the owner's bindings. */
    bool isOnProcessingThread() const noexcept;

    /** True when the host parameter carries the lock flag and it is set. */
    bool isHostParameterLocked() const noexcept;

    /** Hands a change already stored in the ramp on: queued from the message thread (and from
        threads that do not process this binding), applied at once on the processing thread.
    */
    void deliverChange();

    ValueCallback valueCallback;
    QueueCallback queueChange;
    QueueCallback queueRamp;
    float sampleRate = -1.0f;
    juce::RangedAudioParameter* hostParameter = nullptr;
    LinearRamp ramp;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    std::atomic<bool> needsUpdate { false };
    juce::String parameterId;
    std::atomic<bool> queued { false };
    // Set by an update that runs with `queued` still raised and has not pushed itself yet;
    // audio thread only.
    bool queueMarkHeld = false;

private:
    std::array<QueueLink, ParameterQueue::numKinds> queueLinks;
    ProcessorParameterBase* lockSource = nullptr;
    const std::atomic<juce::Thread::ThreadID>* ownerProcessingThread = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Parameter)
};

} // namespace korvane

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/bindings/LinearRamp.h"
#include "core/bindings/ParameterQueue.h"
#include "core/bindings/ValueCallback.h"

#include <array>
#include <atomic>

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
    using ValueCallback = korvane::ValueCallback;

    /** Where a binding's changes travel: the processing base that owns it (or a stand-in).
        Both pushes may come from any thread and must neither allocate nor block. */
    class QueueOwner
    {
    public:
        /** A host change waits for the owner's next pass. */
        virtual void queueChange (Parameter& binding) noexcept = 0;
        /** A running ramp or modulator keeps the binding in the owner's next pass. */
        virtual void queueRampContinuation (Parameter& binding) noexcept = 0;
        /** True on the thread that last processed the owner's bindings. */
        virtual bool isProcessingThread() const noexcept = 0;

    protected:
        ~QueueOwner() = default;
    };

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

    /** `id` names the host parameter the binding is about to attach to. The binding keeps no
        copy: it reports its host parameter's ID. */
    void setCallback (ValueCallback callback, const juce::String& id);

    /** Keeps the binding processed in the owner's next drain (used while modulators run). */
    void requestRampQueue();

    /** Installed by the owning processing base; null applies changes where they arrive. A
        change reported on any thread other than the owner's processing thread and the message
        thread is queued instead of being applied there. The owner must outlive the binding.
    */
    void setQueueOwner (QueueOwner* newOwner) noexcept { queueOwner = newOwner; }
    QueueOwner* getQueueOwner() const noexcept { return queueOwner; }

    bool isAttached() const noexcept                            { return hostParameter != nullptr; }
    juce::RangedAudioParameter* getHostParameter() const noexcept { return hostParameter; }
    /** The host parameter's ID; empty while detached. */
    const juce::String& getParameterId() const noexcept;
    float getTarget() const noexcept                            { return ramp.target.load(); }
    float getSampleRate() const noexcept                        { return sampleRate; }
    const LinearRamp& getRamp() const noexcept                  { return ramp; }

    /** The binding's place in a queue of each kind; only ParameterQueue touches these. */
    std::atomic<bool>& queuePending (ParameterQueue::Kind kind) noexcept { return pendingInQueue[static_cast<size_t> (kind)]; }
    Parameter*& queueNext (ParameterQueue::Kind kind) noexcept            { return nextInQueue[static_cast<size_t> (kind)]; }

protected:
    /** True on the thread that last processed the owner's bindings. */
    bool isOnProcessingThread() const noexcept;

    /** True when the host parameter carries the lock flag and it is set. Looked up on each
        call rather than kept: only host changes ask, and thousands of bindings would each
        hold the pointer. */
    bool isHostParameterLocked() const noexcept;

    /** Hands a change already stored in the ramp on: queued from the message thread (and from
        threads that do not process this binding), applied at once on the processing thread.
    */
    void deliverChange();

    bool hasQueueOwner() const noexcept { return queueOwner != nullptr; }
    /** Pushes onto the owner's change or ramp queue; without an owner nothing happens. */
    void queueChange() noexcept         { if (queueOwner != nullptr) queueOwner->queueChange (*this); }
    void queueRamp() noexcept           { if (queueOwner != nullptr) queueOwner->queueRampContinuation (*this); }

    // Every voice holds one binding per host parameter it follows (thousands per instance),
    // so the members are ordered to leave no padding.
    ValueCallback valueCallback;
    juce::RangedAudioParameter* hostParameter = nullptr;

private:
    QueueOwner* queueOwner = nullptr;
    std::array<Parameter*, ParameterQueue::numKinds> nextInQueue {};

protected:
    LinearRamp ramp;
    float sampleRate = -1.0f;
    std::atomic<bool> needsUpdate { false };
    std::atomic<bool> queued { false };
    // Set by an update that runs with `queued` still raised and has not pushed itself yet;
    // audio thread only.
    bool queueMarkHeld = false;

private:
    std::array<std::atomic<bool>, ParameterQueue::numKinds> pendingInQueue {};

    JUCE_DECLARE_NON_COPYABLE (Parameter)
};

} // namespace korvane

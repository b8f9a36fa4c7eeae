#pragma once

#include "core/bindings/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <utility>
#include <vector>

namespace korvane
{

/** What every family's processing base shares: the module's bindings, the value tree state
    they attach to, the sample rate they ramp at, and the thread that processes them. How
    changes are queued to that thread is the family's part (its AudioProcessorBase derives
    from this). Build it on the message thread.
*/
class ProcessingBaseCore : public Parameter::QueueOwner
{
public:
    virtual ~ProcessingBaseCore() = default;

    /** Every binding's ramp length for this rate. */
    virtual void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;

        for (auto* binding : parameters)
            binding->setSampleRate (newSampleRate);
    }

    /** Steps every binding once (audio thread); the calling thread is taken as the one that
        processes them. */
    virtual void updateParameters (int numSamples)
    {
        noteProcessingThread();

        const auto samples = static_cast<float> (numSamples);

        for (auto* binding : parameters)
            binding->update (samples);
    }

    /** Makes this base the binding's queue owner, so its changes travel on this base's queues.
        Also used for bindings that another object registers, such as a modulator's
        sub-parameters. */
    void connectQueues (Parameter& binding) { binding.setQueueOwner (this); }

    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return valueTreeState; }
    float getSampleRate() const noexcept                                   { return sampleRate; }
    const std::vector<Parameter*>& getParameters() const noexcept          { return parameters; }

protected:
    ProcessingBaseCore (juce::AudioProcessorValueTreeState* state, float rate) noexcept
        : valueTreeState (state), sampleRate (rate)
    {
    }

    /** Callback, sample rate, attachment (when a state is set), queue functions and
        registration, in that order. Message thread, audio stopped. */
    template <typename Callback>
    void registerParameter (Parameter& binding, Callback&& callback, const juce::String& id)
    {
        binding.setCallback (std::forward<Callback> (callback), id);
        binding.setSampleRate (sampleRate);

        if (valueTreeState != nullptr)
            binding.attachToValueTreeParameter (*valueTreeState, id);

        connectQueues (binding);
        parameters.push_back (&binding);
    }

    void noteProcessingThread() noexcept
    {
        processingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    }

    juce::AudioProcessorValueTreeState* valueTreeState;
    std::vector<Parameter*> parameters;
    float sampleRate;
    std::atomic<juce::Thread::ThreadID> processingThread { nullptr };

private:
    JUCE_DECLARE_NON_COPYABLE (ProcessingBaseCore)
};

} // namespace korvane

#include "core/processing/AudioProcessorBase.h"

namespace korvane
{

void AudioProcessorBase::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto* binding : parameters)
        binding->setSampleRate (newSampleRate);
}

void AudioProcessorBase::setValueTreeState (juce::AudioProcessorValueTreeState* state)
{
    valueTreeState = state;
}

void AudioProcessorBase::setMacroManager (MacroManager* manager)
{
    macroManager = manager;
}

void AudioProcessorBase::updateParameters (int numSamples)
{
    noteProcessingThread();

    for (auto* binding : parameters)
        binding->update (static_cast<float> (numSamples));
}

void AudioProcessorBase::processQueuedParameters (int numSamples)
{
    const auto samples = static_cast<float> (numSamples);
    const auto deliver = [samples] (Parameter& binding) { binding.update (samples); };
    noteProcessingThread();

    changeQueue.drain (deliver);

    // Drained only now, so that ramps started above take their second step in this call.
    rampQueue.drain (deliver);
}

void AudioProcessorBase::snapParameters()
{
    for (auto* binding : parameters)
        binding->snapToTarget();
}

void AudioProcessorBase::initialiseParameter (Parameter& binding, Parameter::ValueCallback callback, juce::String id)
{
    binding.setCallback (std::move (callback), id);
    binding.setSampleRate (sampleRate);

    // The owner sets the value tree state before it registers its bindings.
    jassert (valueTreeState != nullptr);

    if (valueTreeState != nullptr)
        binding.attachToValueTreeParameter (*valueTreeState, id);

    connectQueues (binding);
    parameters.push_back (&binding);
}

void AudioProcessorBase::connectQueues (Parameter& binding)
{
    binding.setQueueOwner (this);
}

bool AudioProcessorBase::queueParameter (ParameterQueue& queue, Parameter* binding) noexcept
{
    return queue.push (binding);
}

int AudioProcessorBase::drainParameterQueue (ParameterQueue& queue, float numSamples) noexcept
{
    noteProcessingThread();
    return queue.drain ([numSamples] (Parameter& binding) { binding.update (numSamples); });
}

void AudioProcessorBase::queueChange (Parameter& binding) noexcept
{
    changeQueue.push (&binding);
    raiseQueueNotice();
}

void AudioProcessorBase::queueRampContinuation (Parameter& binding) noexcept
{
    rampQueue.push (&binding);
    raiseQueueNotice();
}

bool AudioProcessorBase::isProcessingThread() const noexcept
{
    return processingThread.load() == juce::Thread::getCurrentThreadId();
}

void AudioProcessorBase::raiseQueueNotice() noexcept
{
    if (queueNotice != nullptr)
        queueNotice->store (true, std::memory_order_release);
}

void AudioProcessorBase::noteProcessingThread() noexcept
{
    processingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

} // namespace korvane

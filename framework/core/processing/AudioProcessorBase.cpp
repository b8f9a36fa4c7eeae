/*
 * Carries parameter changes to the thread that processes them. queueChange and
 * queueRampContinuation push a binding and then raise the notice flag, and processQueuedParameters
 * updates the changes before the ramps. Both draining methods first record the calling thread,
 * which isProcessingThread later compares against.
 */
#include "core/processing/AudioProcessorBase.h"

namespace korvane
{

void AudioProcessorBase::setValueTreeState (juce::AudioProcessorValueTreeState* state)
{
    valueTreeState = state;
}

void AudioProcessorBase::setMacroManager (MacroManager* manager)
{
    macroManager = manager;
}

void AudioProcessorBase::processQueuedParameters (int numSamples)
{
    const auto samples = static_cast<float> (numSamples);
    const auto deliver = [samples] (Parameter& binding) { binding.update (samples); };
    // Recorded before draining, so that isProcessingThread is already true for this thread while
    // the bindings update.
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
    // The owner sets the value tree state before it registers its bindings.
    jassert (valueTreeState != nullptr);

    registerParameter (binding, std::move (callback), id);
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
    // Until the first drain or update the stored ID is null, so this is false on every thread.
    return processingThread.load() == juce::Thread::getCurrentThreadId();
}

void AudioProcessorBase::raiseQueueNotice() noexcept
{
    // Release order lets a reader that sees the flag through an acquiring load also see the push
    // made before it.
    if (queueNotice != nullptr)
        queueNotice->store (true, std::memory_order_release);
}

} // namespace korvane

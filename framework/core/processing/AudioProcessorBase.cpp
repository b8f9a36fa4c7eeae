#include "core/processing/AudioProcessorBase.h"

#include <algorithm>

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

    const int numChanges = drainParameterQueue (changeQueue, changeBatch);

    for (int i = 0; i < numChanges; ++i)
        if (auto* binding = changeBatch[static_cast<size_t> (i)])
            binding->update (samples);

    // Drained only now, so that ramps started above take their second step in this call.
    const int numRamps = drainParameterQueue (rampQueue, rampBatch);

    for (int i = 0; i < numRamps; ++i)
        if (auto* binding = rampBatch[static_cast<size_t> (i)])
            binding->update (samples);
}

void AudioProcessorBase::snapParameters()
{
    for (auto* binding : parameters)
        binding->snapToTarget();
}

void AudioProcessorBase::initialiseParameter (Parameter& binding, std::function<void (float)> callback, juce::String id)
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
    Parameter* const pointer = &binding;
    binding.setQueueCallbacks ([this, pointer] { queueChangeFromHost (pointer); },
                               [this, pointer] { queueParameter (rampQueue, pointer); },
                               &processingThread);
}

bool AudioProcessorBase::queueParameter (ParameterQueue& queue, Parameter* binding) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
        return false;

    queue.slots[static_cast<size_t> (size1 > 0 ? start1 : start2)] = binding;
    queue.fifo.finishedWrite (1);
    return true;
}

int AudioProcessorBase::drainParameterQueue (ParameterQueue& queue, ParameterBatch& batch) noexcept
{
    noteProcessingThread();

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToRead (queue.fifo.getNumReady(), start1, size1, start2, size2);

    auto* const slots = queue.slots.data();
    std::copy (slots + start1, slots + start1 + size1, batch.data());
    std::copy (slots + start2, slots + start2 + size2, batch.data() + size1);

    const int count = size1 + size2;
    queue.fifo.finishedRead (count);
    return count;
}

void AudioProcessorBase::queueChangeFromHost (Parameter* binding) noexcept
{
    const juce::SpinLock::ScopedLockType lock (changeProducerLock);
    queueParameter (changeQueue, binding);
}

void AudioProcessorBase::noteProcessingThread() noexcept
{
    processingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

} // namespace korvane

#include "tarnex/framework/processing/AudioProcessorBase.h"

#include <algorithm>

namespace korvane
{

AudioProcessorBase::AudioProcessorBase (juce::AudioProcessorValueTreeState* state, float rate)
    : valueTreeState (state), sampleRate (rate)
{
}

AudioProcessorBase::~AudioProcessorBase() = default;

void AudioProcessorBase::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto* binding : parameters)
        binding->setSampleRate (newSampleRate);
}

void AudioProcessorBase::updateParameters (int numSamples)
{
    noteProcessingThread();

    const auto samples = static_cast<float> (numSamples);

    for (auto* binding : parameters)
        binding->update (samples);
}

void AudioProcessorBase::processQueuedParameters (int numSamples)
{
    const auto samples = static_cast<float> (numSamples);
    const int numChanges = drainParameterQueue (changeQueue, changeBatch);

    for (int i = 0; i < numChanges; ++i)
        if (auto* binding = changeBatch[static_cast<size_t> (i)])
            binding->update (samples);

    const int numRamps = drainParameterQueue (rampQueue, rampBatch);

    for (int i = 0; i < numRamps; ++i)
        if (auto* binding = rampBatch[static_cast<size_t> (i)])
            binding->update (samples);
}

void AudioProcessorBase::initialiseParameter (Parameter& binding, std::function<void (float)> callback, juce::String id)
{
    binding.setCallback (std::move (callback), id);
    binding.setSampleRate (sampleRate);

    if (valueTreeState != nullptr)
        binding.attachToValueTreeParameter (*valueTreeState, id);

    installQueueFunctions (binding);
    parameters.push_back (&binding);
}

void AudioProcessorBase::installQueueFunctions (Parameter& binding)
{
    Parameter* const pointer = &binding;
    binding.setQueueCallbacks ([this, pointer] { queueParameter (changeQueue, pointer); },
                               [this, pointer] { queueParameter (rampQueue, pointer); },
                               &processingThread);
}

bool AudioProcessorBase::queueParameter (ParameterQueue& queue, Parameter* binding) noexcept
{
    const auto push = [&queue, binding]
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        queue.fifo.prepareToWrite (1, start1, size1, start2, size2);

        if (size1 + size2 == 0)
            return false;

        queue.slots[static_cast<size_t> (size1 > 0 ? start1 : start2)] = binding;
        queue.fifo.finishedWrite (1);
        return true;
    };

    if (! queue.serialiseProducers)
        return push();

    const juce::SpinLock::ScopedLockType lock (queue.producerLock);
    return push();
}

int AudioProcessorBase::drainParameterQueue (ParameterQueue& queue, ParameterBatch& batch) noexcept
{
    noteProcessingThread();

    if (queue.fifo.getNumReady() == 0)
        return 0;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToRead (queue.fifo.getNumReady(), start1, size1, start2, size2);

    auto* const slots = queue.slots.data();
    std::copy (slots + start1, slots + start1 + size1, batch.data());
    std::copy (slots + start2, slots + start2 + size2, batch.data() + size1);

    const int count = size1 + size2;
    queue.fifo.finishedRead (count);
    return count;
}

bool AudioProcessorBase::isProcessingThread() const noexcept
{
    const auto id = processingThread.load (std::memory_order_relaxed);
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}

void AudioProcessorBase::noteProcessingThread() noexcept
{
    processingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

} // namespace korvane

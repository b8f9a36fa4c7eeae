/*
 * Delivers queued parameter changes to their bindings on the audio thread. Bindings enter through
 * initialiseParameter, and the two queue functions push them onto the change or the ramp ring.
 * drainQueues then empties the change ring through a batch copy and walks the ramp ring in place.
 */
#include "tarnex/framework/processing/AudioProcessorBase.h"

#include <algorithm>

namespace korvane
{

AudioProcessorBase::AudioProcessorBase (juce::AudioProcessorValueTreeState* state, float rate)
    : ProcessingBaseCore (state, rate)
{
}

AudioProcessorBase::~AudioProcessorBase() = default;

void AudioProcessorBase::drainQueues (int numSamples)
{
    const auto samples = static_cast<float> (numSamples);
    // Copying out frees the ring's slots before the updates run, so producers have room again in
    // the meantime.
    const int numChanges = isEmpty (changeQueue) ? 0 : drainParameterQueue (changeQueue, *changeBatch);

    for (int i = 0; i < numChanges; ++i)
        if (auto* binding = (*changeBatch)[static_cast<size_t> (i)])
            binding->update (samples);

    if (isEmpty (rampQueue))
        return;

    // The ramp queue's entries are updated where they sit rather than copied out first: no
    // slot is reused before the read index has passed it, and entries queued meanwhile land
    // past the write index read here, waiting for the next call.
    const int read = rampQueue.readIndex.load (std::memory_order_relaxed);
    const int write = rampQueue.writeIndex.load (std::memory_order_acquire);
    auto* const slots = rampQueue.slots->data();

    // The end is fixed beforehand, so a binding that queues itself again on each update cannot
    // keep this loop running.
    for (int i = read; i != write; i = nextSlot (i))
        if (auto* binding = slots[i])
            binding->update (samples);

    // Stored only after the loop: freeing the slots earlier would let a push overwrite entries not
    // yet updated.
    rampQueue.readIndex.store (write, std::memory_order_release);
}

void AudioProcessorBase::initialiseParameter (Parameter& binding, ValueCallback callback, juce::String id)
{
    registerParameter (binding, std::move (callback), id);
}

void AudioProcessorBase::queueChange (Parameter& binding) noexcept
{
    queueParameter (changeQueue, &binding);
}

void AudioProcessorBase::queueRampContinuation (Parameter& binding) noexcept
{
    queueParameter (rampQueue, &binding);
}

int AudioProcessorBase::drainParameterQueue (ParameterQueue& queue, ParameterBatch& batch) noexcept
{
    noteProcessingThread();

    const int read = queue.readIndex.load (std::memory_order_relaxed);
    const int write = queue.writeIndex.load (std::memory_order_acquire);

    if (write == read)
        return 0;

    auto* const slots = queue.slots->data();
    int count = 0;

    // With read 10 and write 14, one copy takes 4 entries. With read 8190 and write 3 the content
    // wraps: 2 from the end, then 3 from the start, 5 in all.
    if (write > read)
    {
        std::copy (slots + read, slots + write, batch.data());
        count = write - read;
    }
    else
    {
        std::copy (slots + read, slots + queueSize, batch.data());
        std::copy (slots, slots + write, batch.data() + (queueSize - read));
        count = queueSize - read + write;
    }

    queue.readIndex.store (write, std::memory_order_release);
    return count;
}

bool AudioProcessorBase::isProcessingThread() const noexcept
{
    const auto id = processingThread.load (std::memory_order_relaxed);
    // A null ID means that no thread has been noted, and gives false for every caller.
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}

} // namespace korvane

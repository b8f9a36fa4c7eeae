#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/bindings/Parameter.h"
#include "core/processing/ProcessingBaseCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace korvane
{
inline namespace tarnex_family
{

/** Tarnex's processing base: every engine block registers its parameter bindings here and
    receives their changes through two lock-free queues of fixed size.

    The change queue carries host changes reported on any thread but the audio thread; its
    producers are serialised by a spin lock that the audio thread never takes. The ramp queue
    is pushed only by the audio thread (running ramps, modulators, host changes made while it
    processes). Only the audio thread drains both, in processQueuedParameters; the thread that
    drains is taken as the audio thread. Build it on the message thread (it allocates three
    arrays of 8192 pointers); draining and updating never allocate.
*/
class AudioProcessorBase : public ProcessingBaseCore
{
public:
    static constexpr int queueSize = 8192;
    static_assert ((queueSize & (queueSize - 1)) == 0, "the ring's indices wrap by masking");

    /** The slot after slot i of a ring. */
    static constexpr int nextSlot (int i) noexcept { return (i + 1) & (queueSize - 1); }

    using ParameterBatch = std::array<Parameter*, static_cast<size_t> (queueSize)>;

    /** A ring of binding pointers with one consumer; one slot always stays empty, so at most
        queueSize - 1 entries wait. The producer publishes a slot by storing the write index
        with release order, the consumer frees slots the same way; each side only reads the
        other's index with acquire order, so no push or drain needs a full fence. */
    struct ParameterQueue
    {
        // The slots are left unwritten, so no page of them is resident before it is used.
        explicit ParameterQueue (bool severalProducers)
            : serialiseProducers (severalProducers), slots (new ParameterBatch)
        {
        }

        std::atomic<int> writeIndex { 0 };   // the producers' (under the lock, if several)
        std::atomic<int> readIndex { 0 };    // the consumer's
        const bool serialiseProducers;
        juce::SpinLock producerLock;
        // Out of line, so that a block stays small and every block's indices and pass state
        // do not sit at the same page offset, evicting each other from the cache.
        const std::unique_ptr<ParameterBatch> slots;
    };

    AudioProcessorBase (juce::AudioProcessorValueTreeState* state, float rate);
    virtual ~AudioProcessorBase();

    /** Updates the bindings waiting in the change queue, then those in the ramp queue. A
        binding queued again meanwhile is handled in the next call. */
    virtual void processQueuedParameters (int numSamples);

    /** processQueuedParameters past the thread note, for a caller that noted this block's
        thread itself in the same audio pass (a voice draining its stages every sub-block). */
    void drainQueuedParameters (int numSamples);

    using ProcessingBaseCore::noteProcessingThread;

    /** Callback and ID, sample rate, attachment to the state's parameter `id`, queue
        functions, registration: in that order. Message thread, audio stopped. A lambda that
        captures only `this` stays inline in the binding (no std::function in between), as
        every delivery on the audio thread calls it. */
    void initialiseParameter (Parameter& binding, ValueCallback callback, juce::String id);

    /** Pushes one binding; a full queue drops the push and gives false. */
    static bool queueParameter (ParameterQueue& queue, Parameter* binding) noexcept;

    /** queueParameter on a queue with a single producer (the ramp queue), from that producer. */
    static bool queueParameterFromItsProducer (ParameterQueue& queue, Parameter* binding) noexcept;

    /** Copies every waiting entry into the batch in queue order and gives their number; the
        calling thread becomes the audio thread of this block. */
    int drainParameterQueue (ParameterQueue& queue, ParameterBatch& batch) noexcept;

    /** True on the thread that last drained or updated this block's bindings. */
    bool isProcessingThread() const noexcept override;

protected:
    static bool isEmpty (const ParameterQueue& queue) noexcept;

    /** processQueuedParameters past the thread note and with some queue not empty. */
    void drainQueues (int numSamples);

    // Host changes go to the change queue, ramp continuations to the ramp queue.
    ParameterQueue changeQueue { true };
    ParameterQueue rampQueue { false };
    const std::unique_ptr<ParameterBatch> changeBatch { new ParameterBatch };   // left unwritten, like the slots

private:
    // The owner role of every binding connected here.
    void queueChange (Parameter& binding) noexcept override;
    void queueRampContinuation (Parameter& binding) noexcept override;

    JUCE_DECLARE_NON_COPYABLE (AudioProcessorBase)
};

// Every running destination pushes itself once per pass: inline for the blocks' queue functions.
inline bool AudioProcessorBase::queueParameterFromItsProducer (ParameterQueue& queue, Parameter* binding) noexcept
{
    jassert (! queue.serialiseProducers);

    const int write = queue.writeIndex.load (std::memory_order_relaxed);
    const int next = nextSlot (write);

    if (next == queue.readIndex.load (std::memory_order_acquire))
        return false;

    (*queue.slots)[static_cast<size_t> (write)] = binding;
    queue.writeIndex.store (next, std::memory_order_release);
    return true;
}

inline bool AudioProcessorBase::queueParameter (ParameterQueue& queue, Parameter* binding) noexcept
{
    if (! queue.serialiseProducers)
        return queueParameterFromItsProducer (queue, binding);

    const juce::SpinLock::ScopedLockType lock (queue.producerLock);
    return queueParameterFromItsProducer (queue, binding);
}

// Nearly every pass finds both queues empty (every idle block, every sub-block of a silent
// voice): inline, that pass is the thread note and four index loads.
inline void AudioProcessorBase::processQueuedParameters (int numSamples)
{
    noteProcessingThread();
    drainQueuedParameters (numSamples);
}

inline void AudioProcessorBase::drainQueuedParameters (int numSamples)
{
    if (! isEmpty (changeQueue) || ! isEmpty (rampQueue))
        drainQueues (numSamples);
}

inline bool AudioProcessorBase::isEmpty (const ParameterQueue& queue) noexcept
{
    return queue.writeIndex.load (std::memory_order_acquire) == queue.readIndex.load (std::memory_order_relaxed);
}

} // inline namespace tarnex_family
} // namespace korvane

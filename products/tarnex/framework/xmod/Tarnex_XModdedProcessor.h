#pragma once

#include "tarnex/framework/processing/TarnexAudioProcessorBase.h"
#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/framework/xmod/XModParameter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tarnex
{

/** The base of every Tarnex engine block with cross-modulated destinations.

    It registers the block's destinations (members of the derived block, held here by pointer)
    with their fourteen sub-parameters, drains the block's queues once per block or sub-block,
    and fans note starts, releases, trigger resets, wake-ups and tempo changes out to every
    destination. Registration and destruction run on the message thread with audio stopped;
    everything else on the audio thread, except tempo changes, which arrive on the thread that
    sets the tempo unit. The tempo unit must outlive the block.
*/
class Tarnex_XModdedProcessor : public Tarnex_AudioProcessorBase,
                                public korvane::ohm::mppi::TimeUnit::Listener
{
public:
    Tarnex_XModdedProcessor (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit);
    ~Tarnex_XModdedProcessor() override;

    /** Binds the destination to the host parameter `id` and its sub-parameters to id +
        suffix, and appends it and then its sub-parameters to the parameter list. An ID the
        state does not hold leaves the destination without a host parameter. The callback
        takes a lambda as initialiseParameter does. */
    void initialiseXModParameter (korvane::XModParameter& destination, korvane::ValueCallback callback,
                                  juce::String id, int unused = 0);

    /** Drains both queues, then lets every destination's modulators advance again. */
    void processQueuedParameters (int numSamples) override;

    /** The same past the thread note (see AudioProcessorBase::drainQueuedParameters). */
    void drainQueuedParameters (int numSamples);

    virtual void startNote (int note, float velocity);

    /** Envelopes in attack, decay or slope go into their release from where they are. */
    virtual void releaseNote();

    virtual void clearModulatorTriggers();
    virtual void wakeModulators();

    /** Re-converts every destination's beat-valued times with the unit's tempo. */
    void tempoChanged (float bpm) override;

    const std::vector<korvane::XModParameter*>& getXModParameters() const noexcept { return destinations; }
    korvane::ohm::mppi::TimeUnit& getTimeUnit() const noexcept { return *timeUnit; }

protected:
    std::vector<korvane::XModParameter*> destinations;
    korvane::ohm::mppi::TimeUnit* timeUnit;
    std::atomic<std::uint32_t> passCount { 0 };   // processQueuedParameters calls so far

private:
    /** The destinations' queues: a host change goes to the ramp queue on the audio thread and
        to the change queue from any other thread; ramp continuations always come from the
        audio thread. */
    struct DestinationQueues final : korvane::Parameter::QueueOwner
    {
        explicit DestinationQueues (Tarnex_XModdedProcessor& owner) noexcept : block (owner) {}

        void queueChange (korvane::Parameter& destination) noexcept override;
        void queueRampContinuation (korvane::Parameter& destination) noexcept override;
        bool isProcessingThread() const noexcept override;

        Tarnex_XModdedProcessor& block;
    };

    DestinationQueues destinationQueues { *this };

    JUCE_DECLARE_NON_COPYABLE (Tarnex_XModdedProcessor)
};

// Inline: the blocks call it once per sub-block, and most passes have nothing to deliver.
inline void Tarnex_XModdedProcessor::processQueuedParameters (int numSamples)
{
    noteProcessingThread();
    drainQueuedParameters (numSamples);
}

inline void Tarnex_XModdedProcessor::drainQueuedParameters (int numSamples)
{
    Tarnex_AudioProcessorBase::drainQueuedParameters (numSamples);

    // A new pass count lets every destination's modulators advance once more.
    passCount.store (passCount.load (std::memory_order_relaxed) + 1u, std::memory_order_relaxed);
}

} // namespace Tarnex

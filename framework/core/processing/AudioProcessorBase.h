#pragma once

#include "core/family/CoreFamily.h"

#include "core/bindings/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace korvane
{

class MacroManager;

inline namespace core_family
{

/** The processing base of every module that reads its settings through parameter bindings.

    It registers the module's bindings, attaches them to the value tree state and owns the two
    lock-free queues through which changes reach the audio thread: the change queue, fed from
    the message thread, and the ramp queue, fed by running ramps and modulators on the audio
    thread. Both are fixed arrays, so draining them never allocates. Build it once per module,
    never on the audio thread (it holds four arrays of 8192 pointers).
*/
class AudioProcessorBase
{
public:
    static constexpr int queueSize = 8192;

    using ParameterBatch = std::array<Parameter*, static_cast<size_t> (queueSize)>;

    /** One single-producer, single-consumer queue of bindings; one slot always stays empty,
        so at most queueSize - 1 entries are pending. */
    struct ParameterQueue
    {
        juce::AbstractFifo fifo { queueSize };
        ParameterBatch slots {};
    };

    AudioProcessorBase() = default;
    virtual ~AudioProcessorBase() = default;

    /** Stores the rate and passes it to every registered binding. */
    virtual void setSampleRate (float newSampleRate);
    virtual void setValueTreeState (juce::AudioProcessorValueTreeState* state);
    virtual void setMacroManager (MacroManager* manager);

    /** Updates every registered binding, in registration order. */
    virtual void updateParameters (int numSamples);

    /** Delivers the queued changes, then the running ramps. A ramp started by a change is
        advanced a second time by the ramp drain of the same call. */
    virtual void processQueuedParameters (int numSamples);

    /** Makes every registered binding jump to its target. */
    virtual void snapParameters();

    /** Sets the binding up: callback and ID, sample rate, attachment to the value tree state
        (which must be set before), queue callbacks and registration. */
    void initialiseParameter (Parameter& binding, std::function<void (float)> callback, juce::String id);

    /** Makes this base the binding's owner for its changes: a host change is pushed onto the
        change queue (safe from several threads at once) unless it arrives on the thread that
        processes this base, and a running ramp re-enters the ramp queue. Also used for
        bindings that another object registers, such as a modulator's sub-parameters. */
    void connectQueues (Parameter& binding);

    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return valueTreeState; }
    MacroManager* getMacroManager() const noexcept                         { return macroManager; }
    float getSampleRate() const noexcept                                   { return sampleRate; }
    const std::vector<Parameter*>& getParameters() const noexcept          { return parameters; }

    /** Pushes one binding; when the queue is full the push is dropped and false returned. */
    static bool queueParameter (ParameterQueue& queue, Parameter* binding) noexcept;

    /** Copies every pending entry into the batch in FIFO order and returns their number. The
        calling thread is taken as the one that processes this module's bindings. */
    int drainParameterQueue (ParameterQueue& queue, ParameterBatch& batch) noexcept;

protected:
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    std::vector<Parameter*> parameters;
    ParameterQueue changeQueue;
    ParameterBatch changeBatch {};
    ParameterQueue rampQueue;
    ParameterBatch rampBatch {};
    MacroManager* macroManager = nullptr;
    float sampleRate = 44100.0f;

private:
    void queueChangeFromHost (Parameter* binding) noexcept;
    void noteProcessingThread() noexcept;

    // Only producers of the change queue take it (the message thread, and any thread other
    // than the processing one); the audio thread never does.
    juce::SpinLock changeProducerLock;
    std::atomic<juce::Thread::ThreadID> processingThread { nullptr };

    JUCE_DECLARE_NON_COPYABLE (AudioProcessorBase)
};

} // inline namespace core_family
} // namespace korvane

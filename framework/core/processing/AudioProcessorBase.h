#pragma once

#include "core/family/CoreFamily.h"

#include "core/bindings/Parameter.h"
#include "core/processing/ProcessingBaseCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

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
    the message thread (and any thread other than the processing one), and the ramp queue, fed
    by running ramps and modulators on the audio thread. The queues link the bindings
    themselves, so queueing and draining never allocate and the module holds no queue storage.
    Build it on the message thread.
*/
class AudioProcessorBase : public ProcessingBaseCore
{
public:
    using ParameterQueue = korvane::ParameterQueue;

    AudioProcessorBase() : ProcessingBaseCore (nullptr, 44100.0f) {}

    virtual void setValueTreeState (juce::AudioProcessorValueTreeState* state);
    virtual void setMacroManager (MacroManager* manager);

    /** Delivers the queued changes, then the running ramps. A ramp started by a change is
        advanced a second time by the ramp drain of the same call. */
    virtual void processQueuedParameters (int numSamples);

    /** Makes every registered binding jump to its target. */
    virtual void snapParameters();

    /** Sets the binding up: callback and ID, sample rate, attachment to the value tree state
        (which must be set before), queue callbacks and registration. */
    void initialiseParameter (Parameter& binding, Parameter::ValueCallback callback, juce::String id);

    /** Gives back the list's spare room once every binding is registered (message thread,
        before the audio thread runs). Many modules with many bindings each add up. */
    void trimParameterList() { parameters.shrink_to_fit(); }

    MacroManager* getMacroManager() const noexcept { return macroManager; }

    /** True while a binding waits in either queue: the next pass has something to deliver. */
    bool hasQueuedChanges() const noexcept { return ! changeQueue.isEmpty() || ! rampQueue.isEmpty(); }

    /** A flag that every push onto this base's queues raises after the push: an owner that
        skips passes while nothing is queued can read one flag for many bases instead of
        their queues. The owner clears it before the pass that drains them. Null: none. Set
        it before the audio thread runs; the flag must outlive the base. */
    void setQueueNotice (std::atomic<bool>* notice) noexcept { queueNotice = notice; }

    /** Queues one binding (from any thread); a binding already pending stays where it is. */
    static bool queueParameter (ParameterQueue& queue, Parameter* binding) noexcept;

    /** Updates every pending binding of the queue, oldest first, and returns their number. The
        calling thread is taken as the one that processes this module's bindings. */
    int drainParameterQueue (ParameterQueue& queue, float numSamples) noexcept;

protected:
    // A host change is pushed onto the change queue (safe from several threads at once)
    // unless it arrives on the thread that processes this base; a running ramp re-enters the
    // ramp queue.
    ParameterQueue changeQueue { ParameterQueue::Kind::change };
    ParameterQueue rampQueue { ParameterQueue::Kind::ramp };
    MacroManager* macroManager = nullptr;

private:
    // The owner role of every binding connected here.
    void queueChange (Parameter& binding) noexcept override;
    void queueRampContinuation (Parameter& binding) noexcept override;
    bool isProcessingThread() const noexcept override;

    void raiseQueueNotice() noexcept;

    std::atomic<bool>* queueNotice = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AudioProcessorBase)
};

} // inline namespace core_family
} // namespace korvane

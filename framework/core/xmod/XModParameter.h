#pragma once

#include "core/family/CoreFamily.h"

#include "core/parameters/ProcessorParameterBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XAdsr.h"
#include "core/xmod/XLfo.h"
#include "core/xmod/XModParameterCore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane
{

inline namespace core_family
{

/** How a destination combines its ramped base value b with the modulation sum m at depth d. */
enum XModParameterType : int
{
    additiveModulation = 0,       // b + d * m, clamped to the host range
    exponentialModulation = 1,    // b * 2^(d * m), clamped to the host range
    multiplicativeModulation = 2  // b * (d * m + 1), always clamped
};

/** A modulatable destination: a ramped binding that carries its own LFO and envelope.

    The sum of the two modulators' outputs is combined with the ramped base value by the
    destination's rule; the result is what the value callback receives. The destination is
    reached only through its owner's queues: it re-queues itself while something runs (a base
    ramp, a pending host change, a triggered and enabled modulator), so an idle destination
    costs nothing. Bind it with XModdedProcessor::initialiseXModParameter.

    The modulators call back into their owner only through snapToTarget() and
    requestRampQueue().
*/
class XModParameter : public XModParameterCore
{
public:
    using Shapes = juce::Array<ohm::dsp::Lfo::WfType>;

    XModParameter (ohm::mppi::TimeUnit& unit, int modulationDepth, XModParameterType type, Shapes allowedShapes);
    ~XModParameter() override;

    /** Binds the destination and its sub-parameters (ID + suffix) and queues it. */
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;

    /** Stores the new target and queues the destination: the change queue from the message
        thread and from threads that do not process it, the ramp queue from the thread that
        processes it. It is never applied on the calling thread. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Advances the modulators (once per pass), recomputes the output and delivers it. */
    void update (float numSamples) override;

    void setSampleRate (float newSampleRate) override;

    /** Ends the base ramp on its target; an envelope still idle or in its attack restarts that
        attack from 0 over the samples it has left. */
    void snapToTarget() override;

    /** Restarts the LFO (unless free-running) and its fade-in, starts the envelope's attack
        from its current level and queues the destination. The note number is not used. */
    virtual void startNote (int note, float velocity);

    /** Recomputes the output when something is dirty or a modulator runs. */
    virtual void updateModulation();

    /** Clears the triggered flags of both modulators. */
    virtual void clearTriggers();

    /** Marks both modulators triggered again and queues the destination if one is enabled. */
    virtual void wakeModulators();

    /** Queues the destination on its owner's change queue (used once it is bound). */
    void queueForUpdate();

    /** Allows the modulators to advance again in the next pass (a destination that follows
        its owner's pass count needs no call: a new count does it). */
    void clearAdvanced() noexcept { ownPassCount.store (ownPassCount.load (std::memory_order_relaxed) + 1u, std::memory_order_relaxed); }

    /** The binding that carries the LFO's and the envelope's sub-parameter changes; the
        owning processor lists it among its bindings. */
    Parameter& getSubParameterCourier() noexcept { return subParameterCourier; }

    /** How many sub-parameters of both modulators found their host parameter. */
    int getNumSubParameters() const noexcept { return lfo.getNumSubParameters() + envelope.getNumSubParameters(); }

    /** Where the modulators find the instance's shared sub-parameter links; set before binding. */
    void setSubParameterLinks (SubParameterLinks* links) noexcept
    {
        lfo.setSubParameterLinks (links);
        envelope.setSubParameterLinks (links);
    }

    XLfo& getLfo() noexcept                    { return lfo; }
    XAdsr& getEnvelope() noexcept              { return envelope; }
    const XLfo& getLfo() const noexcept        { return lfo; }
    const XAdsr& getEnvelope() const noexcept  { return envelope; }

    ohm::mppi::TimeUnit& getTimeUnit() const noexcept { return *timeUnit; }
    bool isDirty() const noexcept           { return dirty.load(); }
    bool isQueued() const noexcept          { return queued.load(); }

    /** The combine rule of the destination, reading depth, clamp flag and bounds at call time. */
    float combine (float base, float modulationSum) const noexcept;

protected:
    /** Something to recompute: the output is dirty, a host change waits in the ramp, or a
        modulator is triggered and enabled. */
    bool needsRecompute() const noexcept;

    /** One base-ramp step combined with the modulation sum into the output (a sum of 0 passes
        the base through unclamped); keeps the destination queued for the next pass. */
    void applyModulation (float modulationSum);

    XModParameterType combineType;
    ohm::mppi::TimeUnit* timeUnit;
    SubParameterCourier subParameterCourier;
    XLfo lfo;
    XAdsr envelope;
    std::atomic<bool> dirty { true };

private:
    float clampToRange (float value) const noexcept;

    JUCE_DECLARE_NON_COPYABLE (XModParameter)
};

} // inline namespace core_family
} // namespace korvane

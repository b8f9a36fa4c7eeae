#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/xmod/XModParameterCore.h"
#include "tarnex/framework/xmod/XAdsr.h"
#include "tarnex/framework/processing/AudioProcessorBase.h"
#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/framework/xmod/XLfo.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane
{
inline namespace tarnex_family
{

/** How a destination combines its ramped base value b with the modulation sum m at depth d. */
enum XModParameterType : int
{
    additiveModulation = 0,       // b + d x m, kept in the host range
    exponentialModulation = 1,    // b x 2^(d x m), kept in the host range
    multiplicativeModulation = 2  // (d x m + 1) x b, always kept in the host range
};

/** A cross-modulated destination of Tarnex: a ramped binding that carries its own LFO and
    envelope and hands its block the base value combined with the sum of the two.

    Host changes only store the target and queue the destination: on the audio thread (the
    one that processes the owning block) into the ramp queue, from any other thread into the
    change queue. The modulators, the combine step and the value callback run on the audio
    thread in update, at most one modulator step per parameter pass (the pass count). An
    idle destination costs its block nothing: it is processed only while queued. Register it
    with Tarnex_XModdedProcessor::initialiseXModParameter.
*/
class XModParameter : public XModParameterCore
{
public:
    /** Depth = numerator / denominator. A type outside the three leaves the combine rule empty,
        so the destination passes its base value through. */
    XModParameter (ohm::mppi::TimeUnit* unit, int numerator, int denominator, XModParameterType type);
    ~XModParameter() override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Binds the host parameter `id` (none when the state lacks it) and the modulators'
        sub-parameters (id + suffix), marks the output dirty and queues the destination. */
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;

    /** Modulators (once per pass), modulation, then the callback when the output changed. */
    void update (float numSamples) override;

    void setSampleRate (float newSampleRate) override;

    /** Ends the base ramp on its target; an envelope idle or in its attack restarts that
        attack from 0. */
    void snapToTarget() override;

    /** LFO restart (unless free-running) and fade-in, envelope attack from its level with this
        velocity (0..2), and the destination queued on the ramp queue. Audio thread. */
    virtual void startNote (int note, float noteVelocity);

    /** Marks both modulators triggered again; the destination is queued if one is enabled. */
    virtual void wakeModulators();

    /** Recomputes the output when something changed or a triggered modulator is enabled. */
    void updateModulation();

    void clearTriggers() noexcept;

    /** Lets the modulators advance again in this pass (a destination that follows its owner's
        pass count needs no call: a new count does it). Audio thread. */
    void clearAdvanced() noexcept { advancedInPass.store (passCount->load (std::memory_order_relaxed) - 1u, std::memory_order_relaxed); }

    /** The queue the owner's ramp continuations go to, whose one producer is the audio thread;
        with it a running destination queues itself again without calling through its owner.
        Null keeps the owner's functions. */
    void setContinuationQueue (AudioProcessorBase::ParameterQueue* queue) noexcept { continuationQueue = queue; }

    /** Fills the sub-parameter list: the LFO's bindings, then the envelope's. */
    void collectSubParameters();
    const std::vector<Parameter*>& getSubParameters() const noexcept { return subParameters; }

    XLfo& getLfo() noexcept                   { return lfo; }
    XAdsr& getEnvelope() noexcept             { return envelope; }
    const XLfo& getLfo() const noexcept       { return lfo; }
    const XAdsr& getEnvelope() const noexcept { return envelope; }

    float getVelocity() const noexcept     { return velocity; }
    int getLastNote() const noexcept       { return lastNote; }
    bool isModulationChanged() const noexcept { return modulationChanged.load(); }
    bool isQueued() const noexcept         { return queued.load(); }

    /** The combine rule, reading depth, clamp flag and range when it runs; the base itself
        when the type named none. */
    float combine (float base, float modulationSum) const noexcept
    {
        switch (combineType)
        {
            case additiveModulation:
            {
                const float result = base + depth * modulationSum;
                return clamp ? clampToRange (result) : result;
            }

            case exponentialModulation:
            {
                const float result = base * std::exp2 (depth * modulationSum);
                return clamp ? clampToRange (result) : result;
            }

            case multiplicativeModulation:
                return clampToRange ((depth * modulationSum + 1.0f) * base);

            default:
                return base;
        }
    }

protected:
    // Inline rather than behind a function object: it runs for every destination every pass.
    XModParameterType combineType;
    std::atomic<bool> modulationChanged { true };
    AudioProcessorBase::ParameterQueue* continuationQueue = nullptr;
    ohm::mppi::TimeUnit* timeUnit;
    XLfo lfo;
    XAdsr envelope;
    int lastNote = 0;
    float velocity = 0.0f;
    std::vector<Parameter*> subParameters;

private:
    float clampToRange (float value) const noexcept
    {
        // A NaN lands on the range start.
        if (! (value >= rangeStart))
            return rangeStart;

        return std::min (rangeEnd, value);
    }

    void queueSelf();
    // updateModulation's work, inlined into update: it runs for every destination every pass.
    // True when it computed a new output.
    bool modulate();

    JUCE_DECLARE_NON_COPYABLE (XModParameter)
};

} // inline namespace tarnex_family
} // namespace korvane

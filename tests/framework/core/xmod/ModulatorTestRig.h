#pragma once

#include "support/TestProcessor.h"

#include "core/bindings/RampedParameter.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"

#include <memory>
#include <vector>

namespace korvane::test
{

/** A stand-in destination: records what the modulators ask of their owner. */
class RecordingOwner : public RampedParameter,
                       private Parameter::QueueOwner
{
public:
    RecordingOwner()
    {
        setQueueOwner (this);
    }

    void snapToTarget() override
    {
        ++snaps;
        RampedParameter::snapToTarget();
    }

    /** What the destination does at the start of its update. */
    void clearQueued() noexcept { queued.store (false); }

    int snaps = 0;
    int rampRequests = 0;

private:
    void queueChange (Parameter&) noexcept override {}
    void queueRampContinuation (Parameter&) noexcept override { ++rampRequests; }
    bool isProcessingThread() const noexcept override { return false; }
};

/** A processing base whose two queues the modulators' sub-parameters feed. */
class QueueOwner : public AudioProcessorBase
{
};

/** Host parameters with plain (linear) ranges, so test values land exactly. */
inline std::unique_ptr<juce::RangedAudioParameter> makeLinear (const juce::String& id, float start, float end, float defaultValue)
{
    return std::make_unique<ProcessorParameterFloat> (id, id, juce::NormalisableRange<float> (start, end), defaultValue);
}

inline std::unique_ptr<juce::RangedAudioParameter> makeInt (const juce::String& id, int minimum, int maximum, int defaultValue)
{
    return std::make_unique<ProcessorParameterInt> (id, id, minimum, maximum, defaultValue);
}

/** The value-tree state, queues, owner and tempo unit a modulator lives among. Modulator
    sub-parameters are set as the GUI sets them and delivered by the queue drains. */
struct ModulatorRigBase
{
    static constexpr float rate = 48000.0f;
    static inline const juce::String prefix { "Dest" };

    explicit ModulatorRigBase (std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters)
        : processor (makeLayout (std::move (parameters)))
    {
    }

    /** Sets a sub-parameter (suffix only) to a value in its own units and delivers it. */
    void set (const juce::String& suffix, float value)
    {
        auto* parameter = processor.state.getParameter (prefix + suffix);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        settle();
    }

    /** Drains the queues until every ramp has landed on its target. */
    void settle()
    {
        for (int pass = 0; pass < 32; ++pass)
            queues.processQueuedParameters (0);
    }

    TestProcessor processor;
    QueueOwner queues;
    RecordingOwner owner;
    ohm::mppi::TimeUnit unit;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (parameters.begin(), parameters.end());
        return layout;
    }
};

} // namespace korvane::test

#pragma once

#include "core/bindings/RampedParameter.h"
#include "core/parameters/ProcessorParameterBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace korvane
{

/** What every family's cross-modulated destination shares: the host binding with its range,
    the output, depth, clamp flag and pass-length factor the combine rule reads, and the pass
    count that lets the modulators advance once per parameter pass. The modulators, the
    combine rule and the queueing are the family's part (its XModParameter derives from this).

    What every pass reads sits here, next to the binding's own state and ahead of the
    modulators' sub-parameters.
*/
class XModParameterCore : public RampedParameter
{
public:
    /** Takes the host parameter's current value as base and output, copies its range and
        starts listening. Null leaves the destination without a host parameter. Unlike the
        plain attach it does not mark a delivery due. */
    void bindHostParameter (juce::RangedAudioParameter* host)
    {
        if (hostParameter != nullptr)
            hostParameter->removeListener (this);

        hostParameter = host;
        hostLock = dynamic_cast<const ProcessorParameterBase*> (host);

        if (host == nullptr)
            return;

        ramp.rampTime = modulatedRampSeconds;
        ramp.setSampleRate (modulationSampleRate);

        const float value = host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host->getValue()));
        ramp.jumpTo (value);
        output = value;

        const auto& range = host->getNormalisableRange();
        rangeStart = range.start;
        rangeEnd = range.end;

        host->addListener (this);
    }

    /** Follows the owner's pass count: the modulators advance once for each new value of the
        count. The count must outlive the destination; null makes it follow its own. */
    void followPassCount (const std::atomic<std::uint32_t>* count) noexcept
    {
        passCount = count != nullptr ? count : &ownPassCount;
        advancedInPass.store (passCount->load (std::memory_order_relaxed) - 1u, std::memory_order_relaxed);
    }

    void setSamplesFactor (int factor) noexcept { samplesFactor = factor; }

    /** The modulated value; does not step the ramp. */
    float getNextValue() override { return output; }

    float getOutput() const noexcept       { return output; }
    float getDepth() const noexcept        { return depth; }
    int getSamplesFactor() const noexcept  { return samplesFactor; }
    float getRangeStart() const noexcept   { return rangeStart; }
    float getRangeEnd() const noexcept     { return rangeEnd; }
    bool hasAdvanced() const noexcept      { return advancedInPass.load (std::memory_order_relaxed) == passCount->load (std::memory_order_relaxed); }

protected:
    explicit XModParameterCore (float modulationDepth) noexcept : depth (modulationDepth) {}

    /** The rate of the destination's ramp and of both modulators. */
    template <typename Lfo, typename Envelope>
    void setSampleRates (Lfo& lfo, Envelope& envelope, float newSampleRate)
    {
        modulationSampleRate = newSampleRate;
        envelope.setSampleRate (newSampleRate);
        lfo.setSampleRate (newSampleRate);
        Parameter::setSampleRate (newSampleRate);
    }

    /** Ends the base ramp on its target; an envelope idle or in its attack restarts that
        attack from 0 over the samples it has left. */
    template <typename Envelope>
    void snapRampAndAttack (Envelope& envelope)
    {
        const auto stage = envelope.getStage();

        if (stage == Envelope::idle || stage == Envelope::attack)
            envelope.restartAttackFromSilence();

        ramp.snapToTarget();
    }

    /** Whether the bound host parameter is locked against changes. */
    bool isHostLocked() const noexcept { return hostLock != nullptr && hostLock->locked.load(); }

    // The pass in which the modulators last advanced. A flag per destination cleared after
    // every pass would touch every destination of every voice per pass; the count belongs to
    // the owner, or to this destination when it follows none. Only the audio thread writes.
    std::atomic<std::uint32_t> ownPassCount { 0 };
    const std::atomic<std::uint32_t>* passCount = &ownPassCount;
    std::atomic<std::uint32_t> advancedInPass { ~0u };
    float output = 0.0f;
    bool clamp = true;
    float depth;
    int samplesFactor = 1;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    float modulationSampleRate = 48000.0f;

private:
    static constexpr float modulatedRampSeconds = 0.0001f;

    const ProcessorParameterBase* hostLock = nullptr;
};

} // namespace korvane

#pragma once

#include "core/bindings/Parameter.h"
#include "core/xmod/ModulatorTiming.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace korvane
{

/** What every family's modulator base shares: the interface of a destination's LFO and
    envelope, the destination that owns them, the amount and whether it matters, the
    triggered state and the timing rules. How the sub-parameters are bound and queued is the
    family's part (its Modulator derives from this).

    Of the owner only the binding operations snapToTarget and requestRampQueue are used, so
    the owner is held as its korvane::Parameter base. Everything after binding runs on the
    audio thread inside the owner's parameter pass.
*/
class ModulatorCore
{
public:
    /** How a host value reaches a sub-parameter: over a short ramp with the voice's macro
        offset, or in one step (rounded for whole-number host parameters), without offset. */
    enum class SubParameterKind : std::uint8_t
    {
        ramped,
        stepped
    };

    ModulatorCore (Parameter& ownerToUse, float amountThreshold) noexcept
        : owner (&ownerToUse), threshold (amountThreshold)
    {
    }

    virtual ~ModulatorCore() = default;

    /** Binds the sub-parameters whose IDs are prefix + their suffix. */
    virtual void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) = 0;

    /** The modulator's current contribution to the destination. */
    virtual float getNextValue() = 0;

    virtual void setSampleRate (float newSampleRate) = 0;

    /** Moves the modulator on by one parameter pass. */
    virtual void advance (float numSamples) = 0;

    virtual void reset() = 0;

    /** Re-sends the time-valued sub-parameters, so they are converted with the current tempo. */
    virtual void updateTimebasedParameters() = 0;

    /** Marks the modulator triggered again (the voice woke up) and keeps the owner processed
        while the modulator matters. Nothing is restarted. */
    virtual void activate();

    /** Stops the modulator's contribution (voice idle, effect off); its state is kept. */
    void clearTrigger() noexcept { triggered = false; }

    bool isTriggered() const noexcept   { return triggered; }
    bool isEnabled() const noexcept     { return enabled; }
    float getAmount() const noexcept    { return amount; }
    float getSampleRate() const noexcept { return sampleRate; }

protected:
    /** Hands a delivered sub-parameter value to the modulator. */
    virtual void applySubParameter (int index, float value) = 0;

    /** The rule both modulators end an amount change with: turning off snaps the owner to its
        base value, turning on while triggered keeps the owner queued. */
    void setEnabled (bool shouldBeEnabled);

    /** The timing rules both modulators share (see ModulatorTiming.h), at the tempo unit's tempo. */
    template <typename TempoUnit>
    static double beatsToSeconds (double beats, const TempoUnit& unit) noexcept
    {
        return modulator_timing::beatsToSeconds (beats, unit.tempo.load());
    }

    static int passLengthToSamples (float numSamples) noexcept { return modulator_timing::passLengthToSamples (numSamples); }
    static int secondsToSamples (float seconds, float rate) noexcept { return modulator_timing::secondsToSamples (seconds, rate); }

    Parameter* owner;
    float sampleRate = 44100.0f;
    float threshold;
    float amount = 0.0f;
    bool enabled = false;
    bool triggered = false;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulatorCore)
};

} // namespace korvane

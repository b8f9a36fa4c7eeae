#pragma once

#include "core/bindings/Parameter.h"
#include "core/xmod/ModulatorTiming.h"
#include "tarnex/framework/processing/AudioProcessorBase.h"
#include "tarnex/framework/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

// Built against a family's processing base and tempo unit, so it takes that family's namespace.
inline namespace KORVANE_FAMILY_NAMESPACE
{

// Tarnex's form of the framework's modulator base, with the framework's sub-parameter interface
// (so the framework's envelope template takes it as its base): each sub-parameter is a binding of its
// own, as Tarnex's slot queues deliver a binding once per entry. The framework's form queues
// one courier for all of them, which those queues would deliver once per change.

/** The common part of the two modulators every cross-modulated destination carries: the
    destination that owns them, the bindings of their own host sub-parameters, the amount and
    whether it matters, the processing base whose queues carry the sub-parameters' changes and
    the triggered state.

    Of the owner only the binding operations snapToTarget and requestRampQueue are used, so
    the owner is held as its korvane::Parameter base. The owning processor sets itself as
    queue owner and the sample rate before attachParameters binds the sub-parameters;
    everything after binding runs on the audio thread inside the owner's parameter pass.
*/
class Modulator
{
public:
    /** The most sub-parameters a modulator binds. */
    static constexpr size_t maxSubParameters = 8;

    /** How a host value reaches a sub-parameter: over a short ramp with the voice's macro
        offset, or in one step (rounded for whole-number host parameters), without offset. */
    enum class SubParameterKind : std::uint8_t
    {
        ramped,
        stepped
    };

    /** The sub-parameters' bindings in binding order: a view of the modulator's own list. */
    class SubParameters
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = korvane::Parameter*;
            using difference_type = std::ptrdiff_t;
            using pointer = korvane::Parameter* const*;
            using reference = korvane::Parameter*;

            explicit Iterator (const std::unique_ptr<korvane::Parameter>* at) noexcept : slot (at) {}

            korvane::Parameter* operator*() const noexcept { return slot->get(); }
            Iterator& operator++() noexcept                { ++slot; return *this; }
            Iterator operator++ (int) noexcept             { auto old = *this; ++slot; return old; }
            bool operator== (const Iterator& other) const noexcept { return slot == other.slot; }
            bool operator!= (const Iterator& other) const noexcept { return slot != other.slot; }

        private:
            const std::unique_ptr<korvane::Parameter>* slot;
        };

        explicit SubParameters (const Modulator& m) noexcept : modulator (&m) {}

        Iterator begin() const noexcept { return Iterator { modulator->bindings.data() }; }
        Iterator end() const noexcept   { return Iterator { modulator->bindings.data() + size() }; }
        size_t size() const noexcept    { return modulator->numSubParameters; }

    private:
        const Modulator* modulator;
    };

    Modulator (korvane::Parameter& owner, float amountThreshold);
    virtual ~Modulator();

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

    /** The processing base on whose queues the sub-parameters travel, like its own bindings;
        must be set before attachParameters. Without one a sub-parameter applies its changes
        on the calling thread. */
    void setQueueOwner (korvane::AudioProcessorBase* owningProcessor) noexcept { queueOwner = owningProcessor; }

    /** Stops the modulator's contribution (voice idle, effect off); its state is kept. */
    void clearTrigger() noexcept { triggered = false; }

    bool isTriggered() const noexcept                                    { return triggered; }
    bool isEnabled() const noexcept                                      { return enabled; }
    float getAmount() const noexcept                                     { return amount; }
    float getSampleRate() const noexcept                                 { return sampleRate; }
    SubParameters getParameters() const noexcept { return SubParameters (*this); }
    int getNumSubParameters() const noexcept      { return static_cast<int> (numSubParameters); }

protected:
    /** Binds the next sub-parameter, number `index` of the modulator, to the host parameter
        `id`: queue callbacks, sample rate, callback, attachment, registration, in that order,
        so a queueable binding queues its first value on attaching. A host change from any
        thread but the owner's processing thread is queued, never applied where it arrives:
        a shape change rebuilds the oscillator the audio thread is reading. Sub-parameters are
        bound in index order. */
    void attachSubParameter (juce::AudioProcessorValueTreeState& state, int index, const juce::String& id, SubParameterKind kind);

    /** Hands a delivered sub-parameter value to the modulator. */
    virtual void applySubParameter (int index, float value) = 0;

    /** The binding of sub-parameter `index`, or null while unbound. */
    korvane::Parameter* getSubParameterBinding (int index) const noexcept;

    /** One ramp step of sub-parameter `index` now (the time-valued re-sends); 0 while unbound. */
    float takeSubParameterValue (int index);

    /** Every sub-parameter binding's ramp length for this rate. */
    void setSubParameterSampleRate (float newSampleRate);

    /** The rule both modulators end an amount change with: turning off snaps the owner to its
        base value, turning on while triggered keeps the owner queued. */
    void setEnabled (bool shouldBeEnabled);

    /** The timing rules both modulators share (see ModulatorTiming.h). */
    static double beatsToSeconds (double beats, const korvane::ohm::mppi::TimeUnit& unit) noexcept
    {
        return korvane::modulator_timing::beatsToSeconds (beats, unit.tempo.load());
    }

    static int passLengthToSamples (float numSamples) noexcept { return korvane::modulator_timing::passLengthToSamples (numSamples); }
    static int secondsToSamples (float seconds, float rate) noexcept { return korvane::modulator_timing::secondsToSamples (seconds, rate); }

    korvane::Parameter* owner;
    korvane::AudioProcessorBase* queueOwner = nullptr;
    float sampleRate = 44100.0f;
    float threshold;
    float amount = 0.0f;
    bool enabled = false;
    bool triggered = false;
    std::uint8_t numSubParameters = 0;

private:
    // In binding order, the first numSubParameters bound.
    std::array<std::unique_ptr<korvane::Parameter>, maxSubParameters> bindings;
    std::array<std::uint8_t, maxSubParameters> bindingOfIndex {};   // place in bindings + 1; 0 unbound

    JUCE_DECLARE_NON_COPYABLE (Modulator)
};

} // inline namespace KORVANE_FAMILY_NAMESPACE

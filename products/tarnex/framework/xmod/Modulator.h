#pragma once

#include "core/bindings/Parameter.h"
#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>

// Built against a family's processing base and tempo unit, so it takes that family's namespace.
inline namespace KORVANE_FAMILY_NAMESPACE
{

// Tarnex's form of the framework's modulator base: each sub-parameter is a binding of its own,
// as Tarnex's slot queues deliver a binding once per entry (the framework's form queues one
// courier for all of them, which those queues would deliver once per change).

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

    /** The sub-parameters' bindings in binding order: a view of the modulator's own list.
        Views taken at different times iterate the same list, so the begin of one and the end
        of another form a range. */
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

            Iterator (const Modulator* m, const std::uint16_t* at) noexcept : modulator (m), offset (at) {}

            korvane::Parameter* operator*() const noexcept { return modulator->subParameterAt (*offset); }
            Iterator& operator++() noexcept                { ++offset; return *this; }
            Iterator operator++ (int) noexcept             { auto old = *this; ++offset; return old; }
            bool operator== (const Iterator& other) const noexcept { return offset == other.offset; }
            bool operator!= (const Iterator& other) const noexcept { return offset != other.offset; }

        private:
            const Modulator* modulator;
            const std::uint16_t* offset;
        };

        explicit SubParameters (const Modulator& m) noexcept : modulator (&m) {}

        Iterator begin() const noexcept { return { modulator, modulator->subParameterOffsets.data() }; }
        Iterator end() const noexcept   { return { modulator, modulator->subParameterOffsets.data() + size() }; }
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

protected:
    /** Queue callbacks, sample rate, callback and ID, attachment, registration: in that order,
        so a queueable binding queues its first value on attaching. A host change from any
        thread but the owner's processing thread is queued, never applied where it arrives:
        a shape change rebuilds the oscillator the audio thread is reading. */
    void initialiseParameter (juce::AudioProcessorValueTreeState& state, korvane::Parameter& binding,
                              const juce::String& id, korvane::Parameter::ValueCallback callback);

    /** The rule both modulators end an amount change with: turning off snaps the owner to its
        base value, turning on while triggered keeps the owner queued. */
    void setEnabled (bool shouldBeEnabled);

    /** A length in beats as seconds at the unit's tempo. */
    static double beatsToSeconds (double beats, const korvane::ohm::mppi::TimeUnit& unit) noexcept;

    /** int (numSamples) for a pass length, 0 for negative or NaN lengths, kept inside int. */
    static int passLengthToSamples (float numSamples) noexcept
    {
        if (! (numSamples > 0.0f))
            return 0;

        return numSamples >= 1.0e9f ? 1000000000 : static_cast<int> (numSamples);
    }

    /** max (1, int (seconds x rate)) with the product in single precision, kept inside int. */
    static int secondsToSamples (float seconds, float rate) noexcept;

    // Every voice holds two modulators per destination: the list is inline rather than on the
    // heap, and the members are ordered to leave no padding. The sub-parameters are members of
    // the modulator, so each is kept as its distance from the modulator's start: two bytes
    // instead of a pointer.
    korvane::Parameter* owner;
    std::array<std::uint16_t, maxSubParameters> subParameterOffsets {};
    korvane::AudioProcessorBase* queueOwner = nullptr;
    float sampleRate = 44100.0f;
    float threshold;
    float amount = 0.0f;
    bool enabled = false;
    bool triggered = false;
    std::uint8_t numSubParameters = 0;

private:
    korvane::Parameter* subParameterAt (std::uint16_t offset) const noexcept
    {
        auto* start = reinterpret_cast<char*> (const_cast<Modulator*> (this));
        return reinterpret_cast<korvane::Parameter*> (start + offset);
    }

    JUCE_DECLARE_NON_COPYABLE (Modulator)
};

} // inline namespace KORVANE_FAMILY_NAMESPACE

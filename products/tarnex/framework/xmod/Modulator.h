#pragma once

#include "core/bindings/Parameter.h"
#include "core/xmod/ModulatorCore.h"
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

/** Tarnex's modulator base: the shared part (korvane::ModulatorCore) with Tarnex's way of
    binding sub-parameters. Each sub-parameter is a binding of its own, as Tarnex's slot queues
    deliver a binding once per entry; the framework's form queues one courier for all of them,
    which those queues would deliver once per change. It has the framework's sub-parameter
    interface, so the envelope template (core/xmod/XAdsrT.h) takes it as its base.

    The owning processor sets itself as queue owner and the sample rate before
    attachParameters binds the sub-parameters, whose changes travel on its queues.
*/
class Modulator : public korvane::ModulatorCore
{
public:
    /** The most sub-parameters a modulator binds. */
    static constexpr size_t maxSubParameters = 8;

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
    ~Modulator() override;

    /** The processing base on whose queues the sub-parameters travel, like its own bindings;
        must be set before attachParameters. Without one a sub-parameter applies its changes
        on the calling thread. */
    void setQueueOwner (korvane::AudioProcessorBase* owningProcessor) noexcept { queueOwner = owningProcessor; }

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

    /** The binding of sub-parameter `index`, or null while unbound. */
    korvane::Parameter* getSubParameterBinding (int index) const noexcept;

    /** One ramp step of sub-parameter `index` now (the time-valued re-sends); 0 while unbound. */
    float takeSubParameterValue (int index);

    /** Every sub-parameter binding's ramp length for this rate. */
    void setSubParameterSampleRate (float newSampleRate);

    korvane::AudioProcessorBase* queueOwner = nullptr;
    std::uint8_t numSubParameters = 0;

private:
    // In binding order, the first numSubParameters bound.
    std::array<std::unique_ptr<korvane::Parameter>, maxSubParameters> bindings;
    std::array<std::uint8_t, maxSubParameters> bindingOfIndex {};   // place in bindings + 1; 0 unbound

    JUCE_DECLARE_NON_COPYABLE (Modulator)
};

} // inline namespace KORVANE_FAMILY_NAMESPACE

#pragma once

#include "core/bindings/Parameter.h"
#include "core/bindings/SubParameterLink.h"
#include "core/xmod/SubParameter.h"
#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/ModulatorCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Built against a family's processing base and tempo unit, so it takes that family's namespace.
inline namespace KORVANE_FAMILY_NAMESPACE
{

class SubParameterCourier;

/** The framework's modulator base: the shared part (korvane::ModulatorCore) with the
    destination's own host sub-parameters and the processing base whose queues carry their
    changes. The owning processor sets itself as queue owner and the sample rate before
    attachParameters binds the sub-parameters.

    Sub-parameters: each voice keeps only its own ramp state (korvane::SubParameter). The
    host parameter's listener is a korvane::SubParameterLink shared by every voice; the
    modulator's changes travel through its owner's queues in a courier binding (one per
    destination, see SubParameterCourier), which delivers every sub-parameter that changed
    or still ramps, lowest index first.
*/
class Modulator : public korvane::ModulatorCore,
                  private korvane::SubParameterReceiver
{
public:
    /** The most sub-parameters a modulator binds. */
    static constexpr int maxSubParameters = 8;

    Modulator (korvane::Parameter& owner, float amountThreshold);
    ~Modulator() override;

    /** The processing base on whose queues the sub-parameters travel, like its own bindings;
        must be set before attachParameters. Without one a sub-parameter applies its changes
        on the calling thread. */
    void setQueueOwner (korvane::AudioProcessorBase* owningProcessor);

    /** The instance's shared sub-parameter links; must be set before attachParameters.
        Without them the modulator keeps links of its own. They must outlive the modulator. */
    void setSubParameterLinks (korvane::SubParameterLinks* sharedLinks) noexcept { links = sharedLinks; }


    /** Carries this modulator's sub-parameter changes too (the destination's two modulators
        share one); call before attachParameters. Without it the modulator makes its own. */
    void useSubParameterCourier (SubParameterCourier& shared);

    /** The binding that carries the sub-parameters' changes through the queue owner's queues;
        the owning processor lists it among its bindings (update, snap, sample rate). */
    korvane::Parameter& getSubParameterCourier();

    /** How many sub-parameters found their host parameter. */
    int getNumSubParameters() const noexcept;
    bool isSubParameterAttached (int index) const noexcept { return (attachedSubParameters & bitOf (index)) != 0; }
    /** The sub-parameter's latest target and its ramp as this voice sees them. */
    const korvane::SubParameter& getSubParameter (int index) const noexcept { return subParameters[static_cast<size_t> (index)]; }

protected:
    /** Binds sub-parameter `index` to the host parameter `id`: takes its value and queues the
        first delivery. An ID the state does not hold leaves it unattached. */
    void attachSubParameter (juce::AudioProcessorValueTreeState& state, int index, const juce::String& id, SubParameterKind kind);

    /** One ramp step of sub-parameter `index` now, taking a pending change with it (the
        time-valued re-sends). */
    float takeSubParameterValue (int index) noexcept;

    /** The ramp length of every ramped sub-parameter, for this rate. */
    void setSubParameterSampleRate (float newSampleRate) noexcept;


private:
    friend class SubParameterCourier;

    static constexpr std::uint8_t bitOf (int index) noexcept { return static_cast<std::uint8_t> (1u << index); }

    void subParameterChanged (int index, float normalisedValue, const juce::RangedAudioParameter& host) noexcept override;
    bool subParameterOffsetChanged (int index, float offset) noexcept override;

    /** Stores a host value (plus offset) as target and hands the change on. */
    void storeSubParameter (int index, float normalisedValue, const juce::RangedAudioParameter& host) noexcept;
    /** Queued from the message thread and from threads that do not process the modulator,
        applied at once on the processing thread. */
    void deliverSubParameterChange (int index) noexcept;
    /** The courier's update: delivers every sub-parameter that changed, and those whose ramp
        continues unless their continuation is still waiting for a later drain. */
    void deliverSubParameters (bool continuationsWaiting) noexcept;
    /** One step of one sub-parameter and its delivery. */
    void deliverSubParameter (int index, bool changed) noexcept;
    void snapSubParameters() noexcept;

    korvane::SubParameterLinks& getLinks();

    // Every voice holds two modulators per destination: the members are ordered to leave no
    // padding.
    SubParameterCourier& getCourier();

    std::array<korvane::SubParameter, maxSubParameters> subParameters {};
    // A modulator without a destination (or without an instance's links) makes its own; the
    // queue owner lives in the courier.
    struct OwnParts;
    OwnParts& getOwnParts();

    SubParameterCourier* courier = nullptr;
    korvane::SubParameterLinks* links = nullptr;
    std::unique_ptr<OwnParts> ownParts;
    std::atomic<std::uint8_t> pendingSubParameters { 0 };   // changed since the last delivery
    std::uint8_t rampingSubParameters = 0;
    std::uint8_t attachedSubParameters = 0;
    std::uint8_t steppedSubParameters = 0;
    std::uint8_t wholeNumberSubParameters = 0;
    std::uint16_t rampLength = 0;

    JUCE_DECLARE_NON_COPYABLE (Modulator)
};

/** The queued stand-in for the sub-parameters of up to two modulators (a destination's LFO
    and envelope): a host change to any of them queues it once, and its update delivers the
    first modulator's changes, then the second's. */
class SubParameterCourier final : public korvane::Parameter
{
public:
    static constexpr size_t maxModulators = 2;

    SubParameterCourier() = default;

    /** Adds a modulator to serve (construction only). */
    void serve (Modulator& modulator);

    void parameterValueChanged (int, float) override {}
    void update (float numSamples) override;
    void snapToTarget() override;
    void setSampleRate (float newSampleRate) override;

    /** Queued as a host change is: on the change queue. */
    void queueChangeDelivery() noexcept { queueChange(); }
    /** Kept in the next pass while a ramp runs. */
    void queueRampDelivery() noexcept   { queueRamp(); }

private:
    std::array<Modulator*, maxModulators> modulators {};
};

} // inline namespace KORVANE_FAMILY_NAMESPACE

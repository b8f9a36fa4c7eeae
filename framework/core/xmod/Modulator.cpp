/*
 * Carries host changes of a modulator's sub-parameters to the point where they are applied. A
 * change stores a target and sets a pending bit; it is then delivered at once or queued through
 * the courier, whose update has its modulators deliver. Ramped sub-parameters keep a ramping bit
 * and are queued again until no steps remain. Courier and links may be shared or made on demand,
 * and the modulator owns just those it made itself.
 */
#include "core/xmod/Modulator.h"

#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterInt.h"

#include <bitset>
#include <cmath>
#include <limits>

namespace
{
    constexpr float rampSeconds = 0.0001f;
    constexpr float referenceRampRate = 48000.0f;

    /** floor (rate x ramp time) steps, 0 for a nonsense rate. */
    std::uint16_t rampStepsFor (float rate) noexcept
    {
        // At 48000 Hz this is floor (4.8) = 4 steps.
        const float steps = std::floor (rate * rampSeconds);

        // Written as a negation so that NaN is caught as well as zero and negative rates.
        if (! (steps > 0.0f))
            return 0;

        constexpr auto longest = std::numeric_limits<std::uint16_t>::max();
        return steps >= static_cast<float> (longest) ? longest : static_cast<std::uint16_t> (steps);
    }
}

// Holds what the modulator created for itself. A null member while the matching pointer is set
// means that the part is shared and belongs to someone else.
struct Modulator::OwnParts
{
    std::unique_ptr<SubParameterCourier> courier;
    std::unique_ptr<korvane::SubParameterLinks> links;
};

Modulator::Modulator (korvane::Parameter& ownerToUse, float amountThreshold)
    : ModulatorCore (ownerToUse, amountThreshold)
{
}

Modulator::~Modulator()
{
    // Links of its own go with the modulator; shared ones must stop reaching it.
    if (links != nullptr && (ownParts == nullptr || ownParts->links == nullptr))
        links->forget (*this);
}

void Modulator::setQueueOwner (korvane::AudioProcessorBase* owningProcessor)
{
    getCourier().setQueueOwner (owningProcessor);
}

// Must come before anything calls getCourier, which would otherwise make an own courier first.
// Only a reference is kept, so the shared courier has to outlive its use here.
void Modulator::useSubParameterCourier (SubParameterCourier& shared)
{
    jassert (courier == nullptr);
    courier = &shared;
    courier->serve (*this);
}

Modulator::OwnParts& Modulator::getOwnParts()
{
    if (ownParts == nullptr)
        ownParts = std::make_unique<OwnParts>();

    return *ownParts;
}

SubParameterCourier& Modulator::getCourier()
{
    if (courier == nullptr)
    {
        auto& own = getOwnParts();
        own.courier = std::make_unique<SubParameterCourier>();
        // Takes the same route as a shared courier, so that the own one also registers this
        // modulator and its updates reach it.
        useSubParameterCourier (*own.courier);
    }

    return *courier;
}

korvane::Parameter& Modulator::getSubParameterCourier()
{
    return getCourier();
}

int Modulator::getNumSubParameters() const noexcept
{
    return static_cast<int> (std::bitset<maxSubParameters> (attachedSubParameters).count());
}

korvane::SubParameterLinks& Modulator::getLinks()
{
    if (links == nullptr)
    {
        auto& own = getOwnParts();
        own.links = std::make_unique<korvane::SubParameterLinks>();
        links = own.links.get();
    }

    return *links;
}

void Modulator::attachSubParameter (juce::AudioProcessorValueTreeState& state, int index, const juce::String& id, SubParameterKind kind)
{
    jassert (index >= 0 && index < maxSubParameters && ! isSubParameterAttached (index));

    // Repeats the assertion's test for builds without assertions: a bad index would reach past the
    // array, and a second attachment would connect the same slot twice.
    if (index < 0 || index >= maxSubParameters || isSubParameterAttached (index))
        return;

    // Made here, on the message thread, so that changes never allocate it.
    getCourier();
    auto* link = getLinks().connect (state, id, index, *this);

    // Without a link no bit is set, so the sub-parameter still counts as unattached.
    if (link == nullptr)
        return;

    const auto bit = bitOf (index);
    const auto& host = link->getHostParameter();
    attachedSubParameters |= bit;

    if (kind == SubParameterKind::stepped)
    {
        steppedSubParameters |= bit;

        // Integer and boolean parameters are marked for rounding, so that a converted 2.9999 is
        // stored as 3.
        if (dynamic_cast<const korvane::ProcessorParameterInt*> (&host) != nullptr
            || dynamic_cast<const korvane::ProcessorParameterBool*> (&host) != nullptr)
            wholeNumberSubParameters |= bit;
    }
    else
    {
        // The length stays at the reference rate's until the owner's next setSampleRate.
        rampLength = rampStepsFor (referenceRampRate);
    }

    // Starts at the host's present value without a ramp. The pending bit set next makes sure that
    // value is delivered even if the host never changes it.
    subParameters[static_cast<size_t> (index)].jumpTo (host.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host.getValue())));
    pendingSubParameters.fetch_or (bit);

    // A ramped sub-parameter queues its first value at once; a stepped one goes with the
    // courier's next delivery.
    if (kind == SubParameterKind::ramped)
        courier->queueChangeDelivery();
}

// Stores the new target on whichever thread reports the change, then picks the delivery. The
// message thread and other non-processing threads queue it; the processing thread applies it
// directly, and so does a caller off the message thread when no queue owner is set.
void Modulator::subParameterChanged (int index, float normalisedValue, const juce::RangedAudioParameter& host) noexcept
{
    auto& subParameter = subParameters[static_cast<size_t> (index)];
    const auto bit = bitOf (index);
    const auto& range = host.getNormalisableRange();

    if ((steppedSubParameters & bit) != 0)
    {
        const float value = range.convertFrom0to1 (normalisedValue);
        subParameter.target.store ((wholeNumberSubParameters & bit) != 0 ? std::round (value) : value);
    }
    else
    {
        // The macro offset is added in the normalised range and clamped before conversion: an
        // offset of 0.5 and a value of 0.7 give 1, the top of the range.
        const float offsetValue = juce::jlimit (0.0f, 1.0f, subParameter.macroOffset.load() + normalisedValue);
        subParameter.target.store (range.convertFrom0to1 (offsetValue));
    }

    // Set after the target is stored, so that whoever takes the bit finds the new target.
    pendingSubParameters.fetch_or (bit);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        courier->queueChangeDelivery();
        return;
    }

    // Applying the change here would race with the thread that processes the modulator, so a
    // third thread queues it like the message thread does.
    if (const auto* processing = courier->getQueueOwner(); processing != nullptr && ! processing->isProcessingThread())
    {
        courier->queueChangeDelivery();
        return;
    }

    // Clearing the bit and reading its old state is one atomic step: if another delivery has
    // already taken the change, it is not passed on as new a second time.
    deliverSubParameter (index, (pendingSubParameters.fetch_and (static_cast<std::uint8_t> (~bit)) & bit) != 0);

    if (rampingSubParameters != 0)
        courier->queueRampDelivery();
}

// Stores the offset without touching the target; subParameterChanged works it in when it next
// runs. Stepped sub-parameters take no offset and return false.
bool Modulator::subParameterOffsetChanged (int index, float offset) noexcept
{
    if ((steppedSubParameters & bitOf (index)) != 0)
        return false;

    subParameters[static_cast<size_t> (index)].macroOffset.store (offset);
    return true;
}

void Modulator::deliverSubParameters (bool continuationsWaiting) noexcept
{
    // A running ramp steps once per pass, in the ramp drain, as a binding of its own would:
    // a change to another sub-parameter in the change drain must not step it as well.
    const auto changed = pendingSubParameters.exchange (0);
    // With sub-parameter 0 changed and 2 ramping, the ramp drain delivers both, while the change
    // drain delivers just 0.
    const auto due = static_cast<std::uint8_t> (continuationsWaiting ? changed : changed | rampingSubParameters);

    if (due == 0)
        return;

    for (int index = 0; index < maxSubParameters; ++index)
        if ((due & bitOf (index)) != 0)
            deliverSubParameter (index, (changed & bitOf (index)) != 0);

    if (rampingSubParameters != 0)
        courier->queueRampDelivery();
}

void Modulator::deliverSubParameter (int index, bool changed) noexcept
{
    auto& subParameter = subParameters[static_cast<size_t> (index)];
    const auto bit = bitOf (index);
    const bool stepped = (steppedSubParameters & bit) != 0;

    applySubParameter (index, subParameter.nextValue (changed, stepped ? 0 : rampLength));

    // The bit mirrors the steps left, so that deliverSubParameters knows which ramps to carry on
    // without a new change.
    if (subParameter.remaining > 0)
        rampingSubParameters |= bit;
    else
        rampingSubParameters &= static_cast<std::uint8_t> (~bit);
}

// Hands the next value to the caller instead of applying it. The pending bit is used up, so a
// later delivery does not treat the same change as new. A ramp that has steps left is marked, but
// not queued here.
float Modulator::takeSubParameterValue (int index) noexcept
{
    auto& subParameter = subParameters[static_cast<size_t> (index)];
    const auto bit = bitOf (index);
    const bool changed = (pendingSubParameters.fetch_and (static_cast<std::uint8_t> (~bit)) & bit) != 0;
    const float value = subParameter.nextValue (changed, (steppedSubParameters & bit) != 0 ? 0 : rampLength);

    if (subParameter.remaining > 0)
        rampingSubParameters |= bit;

    return value;
}

// Leaves the pending and ramping bits as they are, so deliveries already due still take place.
void Modulator::snapSubParameters() noexcept
{
    for (auto& subParameter : subParameters)
        subParameter.snapToTarget();
}

// At 96000 Hz the length becomes floor (9.6) = 9 steps.
void Modulator::setSubParameterSampleRate (float newSampleRate) noexcept
{
    rampLength = rampStepsFor (newSampleRate);
}

// Takes the first free slot and keeps a bare pointer, so the modulator must stay alive as long as
// the courier is used. Registering one twice would fill two slots and deliver it twice per update.
void SubParameterCourier::serve (Modulator& modulator)
{
    for (auto*& slot : modulators)
    {
        if (slot == nullptr)
        {
            slot = &modulator;
            return;
        }
    }

    // A destination has two modulators.
    jassertfalse;
}

void SubParameterCourier::update (float)
{
    // Still waiting in the ramp queue: this is the change drain, and the ramps step later.
    const bool continuationsWaiting = queuePending (korvane::ParameterQueue::Kind::ramp).load();

    // Slots may be empty, since a courier made by a modulator for itself serves just that one.
    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->deliverSubParameters (continuationsWaiting);
}

void SubParameterCourier::snapToTarget()
{
    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->snapSubParameters();
}

void SubParameterCourier::setSampleRate (float newSampleRate)
{
    // The base class gets the rate first; the modulators then derive their ramp length from the
    // same rate.
    Parameter::setSampleRate (newSampleRate);

    for (auto* modulator : modulators)
        if (modulator != nullptr)
            modulator->setSubParameterSampleRate (newSampleRate);
}

#include "tarnex/framework/xmod/XModParameter.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

XModParameter::XModParameter (ohm::mppi::TimeUnit* unit, int numerator, int denominator, XModParameterType type)
    : XModParameterCore (static_cast<float> (numerator) / static_cast<float> (denominator)),
      combineType (type),
      timeUnit (unit),
      lfo (*this, unit),
      envelope (*this, *unit)
{
    subParameters.reserve (14);
}

XModParameter::~XModParameter() = default;

void XModParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    bindHostParameter (state.getParameter (id));
    lfo.attachParameters (state, id);
    envelope.attachParameters (state, id);
    modulationChanged.store (true);
    queueSelf();
}

void XModParameter::parameterValueChanged (int, float newValue)
{
    if (hostParameter == nullptr || isHostLocked() || ! std::isfinite (newValue))
        return;

    const float offsetValue = juce::jlimit (0.0f, 1.0f, newValue + macroOffset.load());
    ramp.setTarget (hostParameter->getNormalisableRange().convertFrom0to1 (offsetValue));
    modulationChanged.store (true);
    queueSelf();
}

void XModParameter::queueSelf()
{
    // The flag is raised before the push: raised after it, it could outlive the entry (the
    // audio thread may take and finish it meanwhile) and strand every later change.
    // The owning block's queue function picks the queue by thread; nothing is applied here.
    if (hasQueueOwner() && ! queued.exchange (true))
        queueChange();
}

void XModParameter::parameterGestureChanged (int, bool) {}

forcedinline bool XModParameter::modulate()
{
    // A host change that arrived after the last ramp step counts too, so it is never left
    // waiting in the ramp. A running ramp counts by itself: a change landing between the
    // step that ends a ramp and the clear below restarts the ramp with the mark already down.
    // The running LFO, the common reason, is asked first.
    const bool due = (lfo.isTriggered() && lfo.isEnabled()) || modulationChanged.load() || ramp.changed.load()
                  || ramp.remaining > 0 || (envelope.isTriggered() && envelope.isEnabled());

    if (! due)
        return false;

    const float sum = lfo.getNextValue() + envelope.getNextValue();
    // At rest a ramp step only gives its target back.
    const bool running = ramp.remaining > 0 || ramp.changed.load();
    const float base = running ? ramp.getNextValue() : ramp.rampTarget;

    // Release stores are enough: the exchange of requestRampQueue below orders them before
    // anything later, and a host change the first one overwrites is still marked in the ramp.
    if (! running || ramp.remaining <= 0)
        modulationChanged.store (false, std::memory_order_release);

    // A negated equality, so that a NaN sum goes through the (clamping) rule too.
    output = ! (sum == 0.0f) ? combine (base, sum) : base;

    // The push the owner's continuation would make, without the two calls to reach it.
    if (queueMarkHeld && continuationQueue != nullptr)
    {
        queueMarkHeld = false;
        AudioProcessorBase::queueParameterFromItsProducer (*continuationQueue, this);
        return true;
    }

    requestRampQueue();
    return true;
}

void XModParameter::updateModulation()
{
    if (modulate())
        needsUpdate.store (true, std::memory_order_release);
}

void XModParameter::update (float numSamples)
{
    // The mark (raised while queued) stays up through the update, so a destination that runs
    // on re-queues with a plain push; only one that stops pays a locked clear, below.
    queueMarkHeld = queued.load (std::memory_order_relaxed);

    // Plain loads and stores: only the audio thread touches the pass marks.
    const auto pass = passCount->load (std::memory_order_relaxed);

    if (advancedInPass.load (std::memory_order_relaxed) != pass)
    {
        advancedInPass.store (pass, std::memory_order_relaxed);
        // Converted once for both modulators.
        const int passSamples = modulator_timing::passLengthToSamples (numSamples * static_cast<float> (samplesFactor));
        envelope.advanceSamples (passSamples);
        lfo.advanceSamples (passSamples);
    }

    // Only the audio thread raises and clears the mark of a destination, so no exchange.
    if (modulate() || needsUpdate.load (std::memory_order_relaxed))
    {
        needsUpdate.store (false, std::memory_order_relaxed);

        if (valueCallback)
            valueCallback (output);
    }

    if (queueMarkHeld)
    {
        queueMarkHeld = false;
        queued.store (false);

        // A host change that found the mark still raised queued nothing: take it on now.
        if (modulationChanged.load() || ramp.changed.load())
            requestRampQueue();
    }
}

void XModParameter::setSampleRate (float newSampleRate)
{
    setSampleRates (lfo, envelope, newSampleRate);
}

void XModParameter::snapToTarget()
{
    snapRampAndAttack (envelope);
    modulationChanged.store (true);
    updateModulation();
}

void XModParameter::startNote (int note, float noteVelocity)
{
    lastNote = note;
    lfo.startNote();
    envelope.startNote (noteVelocity);
    velocity = noteVelocity;
    modulationChanged.store (true);
    requestRampQueue();
}

void XModParameter::wakeModulators()
{
    lfo.activate();
    envelope.activate();
}

void XModParameter::clearTriggers() noexcept
{
    lfo.clearTrigger();
    envelope.clearTrigger();
}

void XModParameter::collectSubParameters()
{
    subParameters.clear();
    subParameters.insert (subParameters.end(), lfo.getParameters().begin(), lfo.getParameters().end());
    subParameters.insert (subParameters.end(), envelope.getParameters().begin(), envelope.getParameters().end());
}

} // namespace korvane

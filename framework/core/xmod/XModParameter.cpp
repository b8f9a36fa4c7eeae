#include "core/xmod/XModParameter.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

XModParameter::XModParameter (ohm::mppi::TimeUnit& unit, int modulationDepth, XModParameterType type, Shapes allowedShapes)
    : XModParameterCore (float (modulationDepth)),
      combineType (type),
      timeUnit (&unit),
      lfo (*this, unit, std::move (allowedShapes)),
      envelope (*this, unit)
{
    jassert (type == additiveModulation || type == exponentialModulation || type == multiplicativeModulation);
    lfo.useSubParameterCourier (subParameterCourier);
    envelope.useSubParameterCourier (subParameterCourier);
}

XModParameter::~XModParameter() = default;

float XModParameter::combine (float base, float sum) const noexcept
{
    // Depth, clamp flag and bounds are read when the rule runs, so later changes count.
    switch (combineType)
    {
        case exponentialModulation:
        {
            const float result = base * std::exp2 (depth * sum);
            return clamp ? clampToRange (result) : result;
        }

        case multiplicativeModulation:
            return clampToRange ((depth * sum + 1.0f) * base);

        case additiveModulation:
        default:
        {
            const float result = depth * sum + base;
            return clamp ? clampToRange (result) : result;
        }
    }
}

float XModParameter::clampToRange (float value) const noexcept
{
    if (value < rangeStart)
        return rangeStart;

    return std::min (rangeEnd, value);
}

void XModParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Every caller passes an ID of the product's own parameter set.
    jassert (state.getParameter (id) != nullptr);

    bindHostParameter (state.getParameter (id));
    lfo.attachParameters (state, id);
    envelope.attachParameters (state, id);
    dirty.store (true);

    queueForUpdate();
}

void XModParameter::queueForUpdate()
{
    if (hasQueueOwner())
    {
        queued.store (true);
        queueChange();
    }
}

void XModParameter::parameterValueChanged (int, float newValue)
{
    if (hostParameter == nullptr || isHostParameterLocked() || ! std::isfinite (newValue))
        return;

    const float offsetValue = juce::jlimit (0.0f, 1.0f, newValue + macroOffset.load());
    ramp.setTarget (hostParameter->getNormalisableRange().convertFrom0to1 (offsetValue));
    dirty.store (true);

    // Never applied here: the audio thread picks the change up in its next drain. The message
    // thread and a host's own threads go through the change queue, which takes several
    // producers; only the processing thread itself feeds the ramp queue.
    const bool fromProcessingThread = ! juce::MessageManager::existsAndIsCurrentThread() && isOnProcessingThread();

    // Marked before the push, so the drain that takes the entry never leaves a stale mark.
    if (hasQueueOwner() && ! queued.exchange (true))
    {
        if (fromProcessingThread)
            queueRamp();
        else
            queueChange();
    }
}

void XModParameter::parameterGestureChanged (int, bool) {}

void XModParameter::update (float numSamples)
{
    queued.store (false);

    const float passLength = numSamples * float (samplesFactor);

    const auto pass = passCount->load (std::memory_order_relaxed);

    if (advancedInPass.exchange (pass, std::memory_order_relaxed) != pass)
    {
        envelope.advance (passLength);
        lfo.advance (passLength);
    }

    updateModulation();

    if (needsUpdate.exchange (false) && valueCallback)
        valueCallback (getNextValue());
}

void XModParameter::setSampleRate (float newSampleRate)
{
    setSampleRates (lfo, envelope, newSampleRate);
}

void XModParameter::snapToTarget()
{
    snapRampAndAttack (envelope);
    dirty.store (true);
    updateModulation();
}

void XModParameter::startNote (int, float velocity)
{
    lfo.startNote();
    envelope.startNote (velocity);
    dirty.store (true);
    requestRampQueue();
}

bool XModParameter::needsRecompute() const noexcept
{
    // A change that arrived after the last ramp step counts as dirty too, so that it is never
    // left unconsumed in the ramp. A running ramp counts by itself: a change landing between
    // the step that ends a ramp and the clear of `dirty` restarts the ramp with `dirty` down.
    return dirty.load() || ramp.changed.load() || ramp.remaining > 0
        || (lfo.isTriggered() && lfo.isEnabled())
        || (envelope.isTriggered() && envelope.isEnabled());
}

void XModParameter::applyModulation (float modulationSum)
{
    const float base = ramp.getNextValue();

    if (ramp.remaining <= 0)
        dirty.store (false);

    // Written as a negated equality so that a NaN sum also goes through the (clamping) rule.
    output = ! (modulationSum == 0.0f) ? combine (base, modulationSum) : base;

    needsUpdate.store (true);
    requestRampQueue();
}

void XModParameter::updateModulation()
{
    if (! needsRecompute())
        return;

    const float lfoValue = lfo.getNextValue();
    const float envelopeValue = envelope.getNextValue();
    applyModulation (envelopeValue + lfoValue);
}

void XModParameter::clearTriggers()
{
    lfo.clearTrigger();
    envelope.clearTrigger();
}

void XModParameter::wakeModulators()
{
    lfo.activate();
    envelope.activate();
}

} // namespace korvane

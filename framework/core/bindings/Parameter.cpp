#include "core/bindings/Parameter.h"

#include "core/parameters/ProcessorParameterBase.h"

namespace korvane
{

Parameter::~Parameter()
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);
}

void Parameter::parameterGestureChanged (int, bool) {}

void Parameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    if (hostParameter != nullptr)
        hostParameter->removeListener (this);

    hostParameter = state.getParameter (id);

    if (hostParameter == nullptr)
    {
        // Every caller passes an ID of the product's own parameter set.
        jassertfalse;
        return;
    }

    ramp.jumpTo (hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, hostParameter->getValue())));

    needsUpdate.store (true);

    hostParameter->addListener (this);
}

void Parameter::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    ramp.setSampleRate (newSampleRate);
}

void Parameter::snapToTarget()
{
    ramp.snapToTarget();
}

float Parameter::getNextValue()
{
    return ramp.getNextValue();
}

void Parameter::setCallback (ValueCallback callback, const juce::String&)
{
    valueCallback = std::move (callback);
}

const juce::String& Parameter::getParameterId() const noexcept
{
    // Thousands of bindings follow a few hundred host parameters, so none keeps its own copy.
    static const juce::String detached;
    return hostParameter != nullptr ? hostParameter->paramID : detached;
}

void Parameter::requestRampQueue()
{
    // An update that kept its mark raised pushes without a second locked operation.
    if (queueMarkHeld && queueOwner != nullptr)
    {
        queueMarkHeld = false;
        queueOwner->queueRampContinuation (*this);
        return;
    }

    // Marked before the push: a host change arriving meanwhile sees the mark and queues nothing.
    if (queueOwner != nullptr && ! queued.exchange (true))
        queueOwner->queueRampContinuation (*this);
}

bool Parameter::isOnProcessingThread() const noexcept
{
    return queueOwner != nullptr && queueOwner->isProcessingThread();
}

bool Parameter::isHostParameterLocked() const noexcept
{
    const auto* lockSource = dynamic_cast<const ProcessorParameterBase*> (hostParameter);
    return lockSource != nullptr && lockSource->locked.load();
}

void Parameter::deliverChange()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        queueChange();
        return;
    }

    // Applying the change here would race with the thread that processes this binding, so a
    // third thread queues it like the message thread does.
    if (queueOwner != nullptr && ! queueOwner->isProcessingThread())
    {
        queueChange();
        return;
    }

    update (0.0f);
}

} // namespace korvane

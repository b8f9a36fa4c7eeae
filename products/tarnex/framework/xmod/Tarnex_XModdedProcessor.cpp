/*
 * Connects modulated destinations to the processor's queues and passes notes, trigger resets and
 * tempo changes on to them. initialiseXModParameter sets up each destination and records it in two
 * lists: parameters, which also takes its sub-parameters, and destinations, which the note and
 * tempo methods walk. Both hold plain pointers, so a destination must outlive its use here.
 */
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

namespace Tarnex
{

Tarnex_XModdedProcessor::Tarnex_XModdedProcessor (juce::AudioProcessorValueTreeState* state, float rate,
                                                  korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_AudioProcessorBase (state, rate), timeUnit (&unit)
{
    // juce::ListenerList adds a listener only once.
    timeUnit->addListener (this);
}

Tarnex_XModdedProcessor::~Tarnex_XModdedProcessor()
{
    // Without this the unit would go on calling a destroyed object; the unit itself must still
    // exist at this point.
    timeUnit->removeListener (this);
}

void Tarnex_XModdedProcessor::initialiseXModParameter (korvane::XModParameter& destination,
                                                       korvane::ValueCallback callback,
                                                       juce::String id, int)
{
    destination.setCallback (std::move (callback), id);
    destination.setSampleRate (sampleRate);

    // The queues are connected before the attach below, since attaching can already queue a first
    // value.
    destination.setQueueOwner (&destinationQueues);
    destination.setContinuationQueue (&rampQueue);

    destination.getLfo().setQueueOwner (this);
    destination.getEnvelope().setQueueOwner (this);

    // Without a state the destination stays unattached but is still registered, so notes and tempo
    // changes reach it.
    if (valueTreeState != nullptr)
        destination.attachToValueTreeParameter (*valueTreeState, id);

    destination.followPassCount (&passCount);
    destination.setSamplesFactor (1);
    destination.collectSubParameters();
    parameters.push_back (&destination);

    for (auto* subParameter : destination.getSubParameters())
        parameters.push_back (subParameter);

    destinations.push_back (&destination);
}

void Tarnex_XModdedProcessor::DestinationQueues::queueChange (korvane::Parameter& destination) noexcept
{
    // The calling thread picks the queue: a change made while processing joins the ramp
    // continuations, and one from another thread, such as a host edit on the message thread, goes
    // to changeQueue.
    queueParameter (block.isProcessingThread() ? block.rampQueue : block.changeQueue, &destination);
}

void Tarnex_XModdedProcessor::DestinationQueues::queueRampContinuation (korvane::Parameter& destination) noexcept
{
    queueParameter (block.rampQueue, &destination);
}

bool Tarnex_XModdedProcessor::DestinationQueues::isProcessingThread() const noexcept
{
    return block.isProcessingThread();
}

void Tarnex_XModdedProcessor::startNote (int note, float velocity)
{
    for (auto* destination : destinations)
        destination->startNote (note, velocity);
}

void Tarnex_XModdedProcessor::releaseNote()
{
    // Only the envelopes are told of the release; the LFOs get no call here.
    for (auto* destination : destinations)
        destination->getEnvelope().releaseNote();
}

void Tarnex_XModdedProcessor::clearModulatorTriggers()
{
    for (auto* destination : destinations)
        destination->clearTriggers();
}

void Tarnex_XModdedProcessor::wakeModulators()
{
    for (auto* destination : destinations)
        destination->wakeModulators();
}

void Tarnex_XModdedProcessor::tempoChanged (float)
{
    // TimeUnit stores the new tempo before it tells its listeners, so code that reads the unit
    // from here already sees it and the argument can be ignored.
    for (auto* destination : destinations)
    {
        destination->getLfo().updateTimebasedParameters();
        destination->getEnvelope().updateTimebasedParameters();
    }
}

} // namespace Tarnex

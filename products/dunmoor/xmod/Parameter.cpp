/*
 * Adds the LFO and envelope outputs into one sum, stores it for display and passes it to
 * applyModulation(). When no recompute is needed, the previous sum stays in place.
 */
#include "dunmoor/xmod/Parameter.h"

namespace Dunmoor::Xmod
{

juce::Array<korvane::ohm::dsp::Lfo::WfType> Parameter::allowedShapes()
{
    using Lfo = korvane::ohm::dsp::Lfo;
    return { Lfo::sine, Lfo::triangle, Lfo::rampUp, Lfo::rampDown, Lfo::square, Lfo::unipolarSquare, Lfo::brownNoise, Lfo::random };
}

Parameter::Parameter (korvane::ohm::mppi::TimeUnit& unit, int modulationDepth, korvane::XModParameterType type)
    : korvane::XModParameter (unit, modulationDepth, type, allowedShapes())
{
}

Parameter::~Parameter() = default;

void Parameter::updateModulation()
{
    if (! needsRecompute())
        return;

    const bool lfoRuns = lfo.isTriggered() && lfo.isEnabled();
    const bool envelopeRuns = envelope.isTriggered() && envelope.isEnabled();

    // A modulator that is not running is not asked for a value and counts as 0, so an LFO at 0.25
    // with a stopped envelope gives 0.25.
    const float lfoValue = lfoRuns ? lfo.getNextValue() : 0.0f;
    const float envelopeValue = envelopeRuns ? envelope.getNextValue() : 0.0f;

    modulationSum = envelopeValue + lfoValue;
    applyModulation (modulationSum);
}

void Parameter::clearTriggers()
{
    // The triggers go first, so that the update run at the end of this method already sees both
    // modulators stopped.
    korvane::XModParameter::clearTriggers();
    dirty.store (true);
    updateModulation();
}

} // namespace Dunmoor::Xmod

/*
 * Passes a modulation contribution to the stage that uses it, chosen by destination and, for some
 * destinations, by source. Receivers differ in what they take: the filter gets the whole record,
 * the LFO the finished contribution, and the gain callback and oscillators the raw amount and
 * control value.
 */
#include "dunmoor/stages/ModulationRouter.h"

namespace Dunmoor::Stages
{

ModulationRouter::ModulationRouter (VCFStage& filterStage, LFOStage& lfoStage, OscillatorStage& oscillatorStage, GainCallback gainCallback)
    : filter (filterStage), lfo (lfoStage), oscillators (oscillatorStage), gain (std::move (gainCallback))
{
}

void ModulationRouter::setContribution (const ModulationContribution& c)
{
    using D = ModulationDestination;

    // There is no default case, so a destination added to the enum has no effect until it gets a
    // case here.
    switch (c.destination)
    {
        case D::filterFreq:
            filter.setFrequencyModulation (c);
            break;

        case D::gain:
            // Calling an empty std::function would throw, so a router built without a callback
            // drops gain contributions.
            if (gain)
                gain (c.source, c.amount, c.value);
            break;

        case D::lfoRate:
            // The LFO has rate terms for velocity and aftertouch; a control wheel contribution is
            // ignored here.
            if (c.source == ModulationSource::velocity)
            {
                lfo.setVelocityRateAmount (c.amount);
                lfo.setVelocityRateContribution (c.contribution);
            }
            else if (c.source == ModulationSource::aftertouch)
            {
                lfo.setAftertouchRateAmount (c.amount);
                lfo.setAftertouchRateContribution (c.contribution);
            }
            break;

        case D::oscsMixerLevel: setOscillatorModulation (OscillatorStage::mixDestination, c); break;
        case D::osc2FineTune:   setOscillatorModulation (OscillatorStage::osc2FineTuneDestination, c); break;
        case D::subFm:          setOscillatorModulation (OscillatorStage::subFmDestination, c); break;
        case D::noise:          setOscillatorModulation (OscillatorStage::noiseDestination, c); break;
        case D::osc1ModLfo:     setOscillatorModulation (OscillatorStage::osc1LfoDepthDestination, c); break;
        case D::osc1ModPwm:     setOscillatorModulation (OscillatorStage::osc1PulseWidthDestination, c); break;
        case D::osc2ModLfo:     setOscillatorModulation (OscillatorStage::osc2LfoDepthDestination, c); break;
        case D::osc2ModPwm:     setOscillatorModulation (OscillatorStage::osc2PulseWidthDestination, c); break;
    }
}

// The finished contribution is not used here. For amount 0.5 and value 0.8 on a square route it
// would be 0.32, but the oscillators receive 0.5 and 0.8. A curve changed in the mapping tables
// therefore does not reach these destinations by this path; the oscillator stage's own curve has
// to match.
void ModulationRouter::setOscillatorModulation (int destination, const ModulationContribution& c) noexcept
{
    // The oscillator stage applies the control's curve itself from the amount and the value.
    switch (c.source)
    {
        case ModulationSource::velocity:
            oscillators.setVelocityAmount (destination, c.amount);
            oscillators.setVelocityContribution (destination, c.value);
            break;

        case ModulationSource::aftertouch:
            oscillators.setAftertouchAmount (destination, c.amount);
            oscillators.setAftertouchContribution (destination, c.value);
            break;

        case ModulationSource::controlWheel:
            oscillators.setControlWheelAmount (destination, c.amount);
            oscillators.setControlWheelContribution (destination, c.value);
            break;
    }
}

} // namespace Dunmoor::Stages

#pragma once

#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/ModulationTargets.h"
#include "dunmoor/stages/OscillatorStage.h"
#include "dunmoor/stages/VCFStage.h"

#include <functional>

namespace Dunmoor::Stages
{

/** The voice's side of the modulation stage: hands each contribution to the stage that uses
    it. The cutoff goes to the filter stage, the rate offsets to the LFO stage, the mixer,
    noise, sub FM, fine-tune and modulation depths to the oscillator stage, and the level gain
    to the voice through its gain callback.
*/
class ModulationRouter : public ModulationTargets
{
public:
    /** Receives the gain amount and the control's value; the voice stores the amount and
        retargets its level. */
    using GainCallback = std::function<void (ModulationSource source, float amount, float value)>;

    /** The stages belong to the same voice and outlive the router. */
    ModulationRouter (VCFStage& filter, LFOStage& lfo, OscillatorStage& oscillators, GainCallback gain);

    void setContribution (const ModulationContribution& contribution) override;

private:
    void setOscillatorModulation (int destination, const ModulationContribution& c) noexcept;

    VCFStage& filter;
    LFOStage& lfo;
    OscillatorStage& oscillators;
    GainCallback gain;

    JUCE_DECLARE_NON_COPYABLE (ModulationRouter)
};

} // namespace Dunmoor::Stages

#pragma once

#include "dunmoor/xmod/Parameter.h"

#include <initializer_list>

namespace Dunmoor::Stages
{

/** True when clearing the destinations' modulator triggers would change nothing: no
    modulator is triggered or enabled, no change or ramp step is waiting, and each output is
    its resting base value with no modulation. An effect that is switched off clears them
    only when this is false, instead of re-queueing every destination in every pass.
    Audio thread. */
inline bool modulatorsAtRest (std::initializer_list<const Dunmoor::Xmod::Parameter*> destinations) noexcept
{
    for (const auto* destination : destinations)
    {
        const auto& lfo = destination->getLfo();
        const auto& envelope = destination->getEnvelope();
        const auto& ramp = destination->getRamp();

        if (lfo.isTriggered() || lfo.isEnabled() || envelope.isTriggered() || envelope.isEnabled()
            || destination->isQueued() || destination->isDirty() || ramp.changed.load() || ramp.remaining > 0
            || ! (destination->getOutput() == ramp.rampTarget) || destination->getModulationSum() != 0.0f)
            return false;
    }

    return true;
}

} // namespace Dunmoor::Stages

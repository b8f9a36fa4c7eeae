#pragma once

#include <cstdint>

namespace Dunmoor::Stages
{

/** The performance controls that modulate a voice. */
enum class ModulationSource
{
    velocity,
    aftertouch,
    controlWheel
};

/** The destinations in the voice and its stages that the performance controls reach (the
    macros are handled by the modulation stage itself). One byte: every voice keeps one in
    each route of its performance controls. */
enum class ModulationDestination : std::uint8_t
{
    filterFreq,
    gain,
    lfoRate,
    oscsMixerLevel,
    osc2FineTune,
    subFm,
    noise,
    osc1ModLfo,
    osc1ModPwm,
    osc2ModLfo,
    osc2ModPwm
};

/** One destination's new modulation from one control: its amount, the control's value and
    the contribution amount × curve (value) that follows from them. */
struct ModulationContribution
{
    ModulationDestination destination;
    ModulationSource source;
    float amount;
    float value;
    float contribution;
};

/** Where the modulation stage sends its contributions: the voice implements it and hands
    each one to the stage that uses it (filter, LFO or oscillator stage, or its own level
    gain), which stores it and updates itself. Called on the audio thread; implementations
    must not allocate or lock.
*/
class ModulationTargets
{
public:
    virtual ~ModulationTargets() = default;

    virtual void setContribution (const ModulationContribution& contribution) = 0;
};

} // namespace Dunmoor::Stages

#pragma once

#include "dunmoor/macros/MacroParameter.h"
#include "dunmoor/processing/AudioProcessorBase.h"

#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Dunmoor::Stages
{

/** Connects one voice to the two macro knobs.

    Each knob's value, with this voice's velocity and aftertouch terms and the step
    sequencer's macro lane for that knob, becomes an offset on the mapped parameters' bindings
    of this voice. The mappings are re-applied only when a value changes: a knob delivering
    the value it already has and an unchanged lane cost one comparison per block.
*/
class MacroStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    static constexpr int numMacros = 2;

    MacroStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* timeUnit,
                korvane::MacroManager& macros, int voiceIndex);
    ~MacroStage() override;

    /** Drains the parameter queues, then moves both lanes on by numSamples at once and
        re-applies a macro whose lane value changed. */
    void processQueuedParameters (int numSamples) override;

    /** The sequencer's macro lane value (0 to 1) for macro 0 or 1: a ramp length of 0 jumps,
        otherwise the lane ramps linearly from its previous target over rampLength samples.
        Other macro indices and values that are not numbers are ignored. */
    void setSequencerMacroValue (float value, int macroIndex, int rampLength);

    /** Neither lane ramps and both macros hold their lane's value: a pass would change nothing. */
    bool lanesAtRest() const noexcept
    {
        return ! lane1.isSmoothing() && ! lane2.isSmoothing()
            && lane1.getCurrentValue() == macro1.sequencerModulation
            && lane2.getCurrentValue() == macro2.sequencerModulation;
    }

    Dunmoor::MacroParameter& getMacro (int macroIndex) noexcept;
    const juce::SmoothedValue<float>& getLane (int macroIndex) const noexcept;
    int getVoiceIndex() const noexcept { return voiceIndex; }

private:
    void initialiseParameters();
    void clearLanes();
    static void advanceLane (juce::SmoothedValue<float>& lane, Dunmoor::MacroParameter& macro, int numSamples);

    int voiceIndex;
    Dunmoor::MacroParameter macro1;
    Dunmoor::MacroParameter macro2;
    juce::SmoothedValue<float> lane1;
    juce::SmoothedValue<float> lane2;

    JUCE_DECLARE_NON_COPYABLE (MacroStage)
};

} // namespace Dunmoor::Stages

/*
 * Feeds two macro bindings from their knobs and from two sequencer lanes. A lane value set by
 * setSequencerMacroValue() reaches its macro at the next processQueuedParameters(), which advances
 * the lane by a whole block and re-applies the mappings if the value moved.
 */
#include "dunmoor/stages/MacroStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>

namespace Dunmoor::Stages
{

MacroStage::MacroStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* unit,
                        korvane::MacroManager& macros, int index)
    : XModdedProcessor (&state, 44100.0f, unit, &macros),
      voiceIndex (index),
      macro1 (macros, index, &state),
      macro2 (macros, index, &state)
{
    clearLanes();

    // Attaching also makes each macro binding follow its knob's mapping tree.
    initialiseParameters();

    clearLanes();
}

MacroStage::~MacroStage() = default;

void MacroStage::initialiseParameters()
{
    initialiseParameter (macro1, [this] (float value) { macro1.handleHostValue (value); }, ParameterIds::macro1);
    initialiseParameter (macro2, [this] (float value) { macro2.handleHostValue (value); }, ParameterIds::macro2);
}

void MacroStage::clearLanes()
{
    lane1.reset (0);
    lane1.setCurrentAndTargetValue (0.0f);
    lane2.reset (0);
    lane2.setCurrentAndTargetValue (0.0f);
}

Dunmoor::MacroParameter& MacroStage::getMacro (int macroIndex) noexcept
{
    // An index other than 1 gives the first macro, as in getLane(); there is no range check.
    return macroIndex == 1 ? macro2 : macro1;
}

const juce::SmoothedValue<float>& MacroStage::getLane (int macroIndex) const noexcept
{
    return macroIndex == 1 ? lane2 : lane1;
}

void MacroStage::setSequencerMacroValue (float value, int macroIndex, int rampLength)
{
    if ((macroIndex != 0 && macroIndex != 1) || ! std::isfinite (value))
        return;

    auto& lane = macroIndex == 0 ? lane1 : lane2;

    if (rampLength <= 0)
    {
        lane.reset (0);
        lane.setCurrentAndTargetValue (value);
        return;
    }

    // A new ramp always starts from where the previous one was heading.
    lane.setCurrentAndTargetValue (lane.getTargetValue());
    // The ramp length must be set before the target, because reset() fixes the step count that
    // setTargetValue() divides the distance by. From an old target of 0.5 to 1.0 over 100 samples,
    // a block of 64 ends at 0.82.
    lane.reset (rampLength);
    lane.setTargetValue (value);
}

void MacroStage::processQueuedParameters (int numSamples)
{
    XModdedProcessor::processQueuedParameters (numSamples);

    // The lanes move after the queues are drained, so a lane change is applied on top of this
    // block's knob values.
    advanceLane (lane1, macro1, numSamples);
    advanceLane (lane2, macro2, numSamples);
}

void MacroStage::advanceLane (juce::SmoothedValue<float>& lane, Dunmoor::MacroParameter& macro, int numSamples)
{
    // With no samples the lane stands still, but a value set as a jump is still picked up.
    const float value = numSamples > 0 ? lane.skip (numSamples) : lane.getCurrentValue();

    if (value != macro.sequencerModulation)
    {
        macro.sequencerModulation = value;
        macro.applyMappings();
    }
}

} // namespace Dunmoor::Stages

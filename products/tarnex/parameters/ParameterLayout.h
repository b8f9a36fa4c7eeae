#pragma once

#include "tarnex/parameters/ValueTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace Tarnex
{

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

/** Tarnex's whole host parameter set: 28 groups, 73 plain parameters and 37 cross-modulated
    destinations with fourteen sub-parameters each, 628 in all. Texts that follow processor
    state read it from `state`, which must outlive the parameters. Message thread; built once
    per processor, before its value-tree state.
*/
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterTextState& state);

/** The fifteen parameters of one delay time, made by the framework generator so that they
    keep its ten LFO shapes. */
ParameterList getDelayTimeParameter (ParameterTextState& state, const juce::String& parameterId,
                                     const juce::String& parameterName);

} // namespace Tarnex

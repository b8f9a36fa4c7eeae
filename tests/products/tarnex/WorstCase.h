#pragma once

#include "tarnex/parameters/Constants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace tarnex::test
{

/** The heaviest sound Tarnex makes (with six voices and 8-sample sub-blocks): every oscillator
    and the noise, a screaming filter, every effect on, and every destination's LFO and
    envelope at depth, on whatever owns Tarnex's parameters. */
inline void setWorstCase (juce::AudioProcessorValueTreeState& state)
{
    namespace ID = Tarnex::ParameterIDs;

    const auto set = [] (juce::RangedAudioParameter& p, float plain)
    { p.setValueNotifyingHost (p.convertTo0to1 (plain)); };

    for (const auto& [id, value] : std::vector<std::pair<juce::String, float>> {
             { ID::KeyboardMode, 3.0f }, { ID::SawAmp, 1.0f }, { ID::PulseAmp, 1.0f }, { ID::SubOscAmp, 1.0f },
             { ID::NoiseAmp, 1.0f }, { ID::VCAGain, 1.0f }, { ID::VCFResonance, 1.0f }, { ID::VCFFreq, 2000.0f },
             { ID::VCFEnvModDepth, 1.0f }, { ID::VCFLfoModDepth, 1.0f }, { ID::DistState, 1.0f },
             { ID::DistGain, 1.0f }, { ID::DelayAmount, 0.5f }, { ID::DelayFeedback, 0.7f },
             { ID::DelayPPMode, 1.0f }, { ID::ReverbMix, 0.5f }, { ID::ReverbDecay, 0.9f },
             { ID::ReverbSize, 1.0f } })
        set (*state.getParameter (id), value);

    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID().endsWith (ID::LfoDepth) || ranged->getParameterID().endsWith (ID::EnvAmp))
                ranged->setValueNotifyingHost (0.3f);
}

} // namespace tarnex::test

#pragma once

#include "products/tarnex/engine/SynthFixture.h"

#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

#include <utility>
#include <vector>

namespace tarnex::test
{

using namespace Tarnex;

/** The whole engine as the processor runs it: the synthesiser over the host block, then the
    effects per sub-block and the output ramp. */
struct EngineFixture : SynthFixture
{
    explicit EngineFixture (float hostRate = rate)
    {
        synth.setSampleRate (hostRate);
        distortion.prepareToPlay (hostRate);
        delay.setScratchBuffer (scratch.data());
        delay.setSampleRate (hostRate);
        reverb.setSampleRate (hostRate);
        amp.setSampleRate (hostRate);
        block.ensureSize (4096);
    }

    /** Every destination's LFO and envelope at full depth, a screaming filter, all effects on. */
    void setWorstCase()
    {
        namespace ID = Tarnex::ParameterIDs;

        for (const auto& [id, value] : std::vector<std::pair<juce::String, float>> {
                 { ID::KeyboardMode, 3.0f }, { ID::SawAmp, 1.0f }, { ID::PulseAmp, 1.0f }, { ID::SubOscAmp, 1.0f },
                 { ID::NoiseAmp, 1.0f }, { ID::VCAGain, 1.0f }, { ID::VCFResonance, 1.0f }, { ID::VCFFreq, 2000.0f },
                 { ID::VCFEnvModDepth, 1.0f }, { ID::VCFLfoModDepth, 1.0f }, { ID::DistState, 1.0f },
                 { ID::DistGain, 1.0f }, { ID::DelayAmount, 0.5f }, { ID::DelayFeedback, 0.7f },
                 { ID::DelayPPMode, 1.0f }, { ID::ReverbMix, 0.5f }, { ID::ReverbDecay, 0.9f },
                 { ID::ReverbSize, 1.0f } })
            set (id, value);

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getParameterID().endsWith (Tarnex::ParameterIDs::LfoDepth)
                    || ranged->getParameterID().endsWith (Tarnex::ParameterIDs::EnvAmp))
                    ranged->setValueNotifyingHost (0.3f);
    }

    /** One host block: the messages of `midi` inside [start, start + n) play at their times. */
    void processHostBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start, int n, int subBlock)
    {
        block.clear();
        block.addEvents (midi, start, n, -start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        view.clear();
        synth.renderNextBlock (view, block, 0, n);

        for (int s = 0; s < n; s += subBlock)
        {
            const int length = juce::jmin (subBlock, n - s);
            distortion.process (s, length, view);
            delay.process (s, length, view);
            reverb.process (s, length, view);
        }

        amp.process (view, n);
    }

    KV_DistortionStage distortion { processor.state, 44100.0f, xmodUnit };
    KV_DelayStage delay { processor.state, 44100.0f, delayUnit };
    KV_ReverbStage reverb { processor.state, 44100.0f, xmodUnit };
    KV_OutputAmpStage amp { processor.state, 44100.0f, xmodUnit };
    juce::MidiBuffer block;
};

} // namespace tarnex::test

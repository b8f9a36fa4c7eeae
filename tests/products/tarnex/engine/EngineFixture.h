#pragma once

#include "products/tarnex/WorstCase.h"
#include "products/tarnex/engine/SynthFixture.h"

#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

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

    void setWorstCase() { tarnex::test::setWorstCase (processor.state); }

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

#pragma once

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/stages/EnvelopeStage.h"
#include "dunmoor/stages/HpfStage.h"
#include "dunmoor/stages/VCFStage.h"

#include "core/macros/MacroManager.h"

#include <array>
#include <cmath>
#include <vector>

namespace dunmoor_test
{

/** Dunmoor's parameter set with one voice's envelope, filter and high-pass stages, wired to
    scratch blocks as the voice wires them: mono signal, envelope 1, envelope 2 and LFO. */
struct FilterStagesRig
{
    static constexpr int blockSize = 4096;

    FilterStagesRig()
        : macros (processor.state()),
          envelopes (processor.state(), &unit, macros),
          filter (processor.state(), &unit, macros),
          highPass (processor.state(), 44100.0f, &unit, macros)
    {
        envelopes.getEnvelope1().output = env1.data();
        envelopes.getEnvelope2().output = env2.data();
        filter.setBlocks (audio.data(), env2.data(), lfo.data());
        highPass.setAudioBlock (audio.data());
    }

    void set (const juce::String& id, float value) { processor.set (id, value); }

    void setSampleRate (float rate)
    {
        envelopes.setSampleRate (rate);
        filter.setSampleRate (rate);
        highPass.setSampleRate (rate);
    }

    /** Parameter passes until queued changes and their short base ramps have been delivered. */
    void deliver (int passes = 8, int numSamples = 64)
    {
        for (int i = 0; i < passes; ++i)
        {
            envelopes.processQueuedParameters (numSamples);
            filter.processQueuedParameters (numSamples);
            highPass.processQueuedParameters (numSamples);
        }
    }

    void startNote (int note, float velocity)
    {
        envelopes.startNote (note, 2.0f * velocity);
        filter.startNote (note, 2.0f * velocity);
        highPass.startNote (note, 2.0f * velocity);
    }

    void releaseNote()
    {
        envelopes.releaseNote();
        filter.releaseNote();
        highPass.releaseNote();
    }

    /** One voice block from the envelopes on: parameters, envelopes, low-pass, high-pass. */
    void renderBlock (int numSamples)
    {
        envelopes.processQueuedParameters (numSamples);
        filter.processQueuedParameters (numSamples);
        highPass.processQueuedParameters (numSamples);
        envelopes.process (numSamples);
        filter.process (numSamples);
        highPass.process (numSamples);
    }

    ParameterSetProcessor processor;
    korvane::ohm::mppi::TimeUnit unit;
    korvane::MacroManager macros;
    std::vector<float> audio = std::vector<float> (blockSize, 0.0f);
    std::vector<float> env1 = std::vector<float> (blockSize, 0.0f);
    std::vector<float> env2 = std::vector<float> (blockSize, 0.0f);
    std::vector<float> lfo = std::vector<float> (blockSize, 0.0f);
    Dunmoor::Stages::EnvelopeStage envelopes;
    Dunmoor::Stages::VCFStage filter;
    Dunmoor::Stages::HpfStage highPass;
};

/** A per-sample view of a stage that filters the rig's audio block in place. */
template <typename Stage>
auto perSample (FilterStagesRig& rig, Stage& stage)
{
    return [&rig, &stage] (float x)
    {
        rig.audio[0] = x;
        stage.process (1);
        return rig.audio[0];
    };
}

} // namespace dunmoor_test

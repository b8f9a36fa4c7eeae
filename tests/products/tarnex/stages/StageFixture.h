#pragma once

#include "products/tarnex/parameters/LayoutFixture.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/stages/KV_ControlStage.h"
#include "tarnex/stages/KV_GeneratorStage.h"
#include "tarnex/stages/KV_MixerStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarnex::test
{

using namespace Tarnex;

/** What a voice builds its stages over: Tarnex's parameter set, the settings tree, the
    vintage record and the voice's scratch area. */
struct StageParts : LayoutFixture
{
    static constexpr int bufferSize = 8192, numBuffers = 16;

    std::shared_ptr<juce::ValueTree> settings = std::make_shared<juce::ValueTree> (Tarnex::IDs::userStateNode);
    VintageMod vintage;
    std::vector<float> scratch = std::vector<float> (numBuffers * bufferSize, 0.0f);

    float* buffer (int index) noexcept { return scratch.data() + index * bufferSize; }
};

/** A stage built as the voice builds it, at the rate it runs at. */
template <typename Module>
struct StageMaker;

template <>
struct StageMaker<KV_ControlStage>
{
    static constexpr float rate = 48000.0f;
    static KV_ControlStage make (StageParts& p) { return KV_ControlStage (&p.processor.state, rate, p.lfoUnit); }
};

template <>
struct StageMaker<KV_GeneratorStage>
{
    static constexpr float rate = 96000.0f;   // twice the host rate

    static KV_GeneratorStage make (StageParts& p)
    {
        return KV_GeneratorStage (&p.processor.state, p.settings, rate, p.xmodUnit, p.vintage);
    }
};

template <>
struct StageMaker<KV_MixerStage>
{
    static constexpr float rate = 44100.0f;
    static KV_MixerStage make (StageParts& p) { return KV_MixerStage (&p.processor.state, rate, p.xmodUnit); }
};

/** One stage over Tarnex's parameters, on a voice's scratch area, with every binding delivered. */
template <typename Module>
struct StageFixture : ::testing::Test, StageParts
{
    Module module = StageMaker<Module>::make (*this);

    StageFixture()
    {
        module.setSampleRate (StageMaker<Module>::rate);
        module.setScratchBuffer (scratch.data());
        deliver();
    }

    /** Sets a host parameter in its own units and lets the stage take it. */
    void set (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        deliver();
    }

    /** Eight sub-blocks of parameter updates, as the voice runs them: ramps reach their targets. */
    void deliver()
    {
        for (int i = 0; i < 8; ++i)
        {
            module.processQueuedParameters (32);
            module.updateParameters (32);
        }
    }
};

} // namespace tarnex::test

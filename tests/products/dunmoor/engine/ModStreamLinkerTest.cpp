/*
 * Checks how the linker finds the modulation stream of the selected parameter and writes it,
 * smoothed, into a ring buffer. The fixture enters the amplifier's parameters in the global map,
 * while the voices it makes bring entries of their own under their index. A test selects a
 * parameter and a current voice; the lookup tries the global map and then that voice's map. The
 * smoothed value lives on in the linker from one process() call to the next, even when the
 * selection changes.
 */
#include "VoiceTestRig.h"

#include "dunmoor/engine/OutputAmp.h"
#include "dunmoor/engine/RingBuffer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dunmoor_voice_test;

namespace
{

class ModStreamLinkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* p : amp.getXModParameters())
            if (auto* x = dynamic_cast<Dunmoor::Xmod::Parameter*> (p))
                rig.linker.addGlobalParameter (x->getParameterId(), x);
    }

    void select (const juce::String& id)
    {
        rig.linker.setSelectedParameter (rig.state().getParameter (id));
    }

    // Declared first because the amplifier and both voices are built from it.
    Rig rig;
    Dunmoor::OutputAmp amp { rig.state(), 48000.0f, &rig.xmodUnit, rig.macros };
    std::unique_ptr<SynthVoice> voice3 = rig.makeVoice (3);
    std::unique_ptr<SynthVoice> voice4 = rig.makeVoice (4);
    Dunmoor::RingBuffer ring { 16385 };
};

TEST_F (ModStreamLinkerTest, VoicesEnterTheirCrossModulatedParametersUnderTheirOwnIndex)
{
    const auto& map3 = rig.linker.getVoiceMap (3);
    const auto& map4 = rig.linker.getVoiceMap (4);

    for (const char* id : { Ids::Porta, Ids::Env1Attack, Ids::FilterFrequency, Ids::LfoSpeed, Ids::OscsMixerLevel,
                            Ids::HpfFrequency })
    {
        ASSERT_EQ (map3.count (id), 1u) << id;
        ASSERT_EQ (map4.count (id), 1u) << id;
        // The same id must lead to a separate object in each voice.
        EXPECT_NE (map3.at (id), map4.at (id)) << id;
    }

    EXPECT_EQ (map3.count (Ids::KeyboardMode), 0u);   // not cross-modulated
    EXPECT_EQ (map3.count (Ids::Volume), 0u);
    // The fixture makes no voice 5, so its map is empty.
    EXPECT_TRUE (rig.linker.getVoiceMap (5).empty());
}

TEST_F (ModStreamLinkerTest, SelectionIsFoundGloballyFirstThenOnTheCurrentVoice)
{
    EXPECT_EQ (rig.linker.findSelectedStream(), nullptr);   // nothing selected

    select (Ids::Volume);
    const auto* global = rig.linker.getGlobalMap().at (Ids::Volume);

    for (const int current : { 3, 4 })
    {
        rig.linker.setCurrentVoice (current);
        EXPECT_EQ (rig.linker.findSelectedStream(), global);
    }

    select (Ids::Porta);

    for (const int current : { 3, 4 })
    {
        rig.linker.setCurrentVoice (current);
        EXPECT_EQ (rig.linker.findSelectedStream(), rig.linker.getVoiceMap (current).at (Ids::Porta));
    }

    rig.linker.setCurrentVoice (40);   // out of range: ignored
    EXPECT_EQ (rig.linker.getCurrentVoice(), 4);

    select (Ids::Polyphony);   // a host parameter no map holds
    EXPECT_EQ (rig.linker.findSelectedStream(), nullptr);
}

TEST_F (ModStreamLinkerTest, StreamFollowsTheModulationSumThroughAOnePoleAndGlidesToZero)
{
    juce::String envAmount (Ids::Porta);
    rig.set (envAmount + "EnvAmp", 1.0f);
    rig.set (envAmount + "EnvSusLvl", 1.0f);
    rig.state().getParameter (envAmount + "EnvSusTime")->setValueNotifyingHost (1.0f);   // holds
    render (*voice3, 64);
    voice3->startNote (60, 1.0f, nullptr, 8192);
    render (*voice3, 4800);

    auto* stream = rig.linker.getVoiceMap (3).at (Ids::Porta);
    // The voice is not rendered again after this, so the sum stays fixed while the linker follows
    // it.
    const auto target = stream->getModulationSum();
    ASSERT_GT (std::abs (target), 0.05f);

    rig.linker.setCurrentVoice (3);
    select (Ids::Porta);

    // Mirrors the linker's smoothed value and, like it, carries over from one follow() call to the
    // next.
    float expected = 0.0f;
    const auto follow = [&] (float towards, int n)
    {
        korvane::test::AllocationCounter counter;
        // Read before process(), so that it marks where the new samples begin even if the call
        // moves the position.
        const auto start = ring.getWritePosition();
        rig.linker.process (ring, n);
        EXPECT_EQ (counter.allocations(), 0u);

        for (int i = 0; i < n; ++i)
        {
            if (towards != expected)
                expected += (towards - expected) * 0.03125f;

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_FLOAT_EQ (ring.getChannel (ch)[start + i], expected) << i;
        }
    };

    for (int block = 0; block < 4; ++block)
        follow (target, 64);

    EXPECT_FLOAT_EQ (rig.linker.getStreamValue(), expected);
    // Closed form of the same filter after 4 x 64 samples: (31/32)^256 is about 0.0003, so the
    // value is nearly at the target.
    EXPECT_NEAR (expected, target * (1.0f - std::pow (1.0f - 0.03125f, 256.0f)), 1e-4f);

    // With no stream found the target becomes 0. After 128 samples about 1.7 percent of the value
    // is left, inside the 5 percent allowed below.
    select (Ids::Polyphony);
    follow (0.0f, 64);
    follow (0.0f, 64);
    EXPECT_LT (std::abs (expected), std::abs (target) * 0.05f);

    rig.linker.setCurrentVoice (4);   // a voice whose modulators never started
    select (Ids::Porta);
    follow (0.0f, 32);
}

} // namespace

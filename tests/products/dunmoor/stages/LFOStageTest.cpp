/*
 * Checks the LFO stage through the samples it renders and the figures its LFO reports, such as
 * cycle length and phase. Tests set parameters on the shared rig first, then build a stage with
 * makeStage, which passes the queued changes through before measuring starts. The stage writes
 * into a buffer owned by the fixture, and render copies it out chunk by chunk. A parameter changed
 * on an existing stage has to go through settle again.
 */
#include "OscillatorTestRig.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dunmoor_osc_test
{
namespace
{

using Stage = Dunmoor::Stages::LFOStage;

class LFOStageTest : public ::testing::Test
{
protected:
    // Sets the rate, connects the output and settles the parameters, so the stage can render at
    // once. It writes into the fixture's one block, so two stages made here would overwrite each
    // other's output, and neither may outlive the fixture.
    std::unique_ptr<Stage> makeStage (float rate = 48000.0f)
    {
        auto stage = std::make_unique<Stage> (rig.state(), &rig.xmodUnit, &rig.lfoUnit, rig.macros, tables());
        stage->setSampleRate (rate);
        stage->getLFO().setOutputBlock (block.data());
        settle (*stage);
        return stage;
    }

    static void settle (Stage& stage)
    {
        for (int i = 0; i < 16; ++i)
            stage.processQueuedParameters (64);
    }

    // Each process call writes from the start of the block, so its samples are copied out before
    // the next call. The last chunk may be shorter: 100 samples become 64 and then 36.
    std::vector<float> render (Stage& stage, int numSamples)
    {
        std::vector<float> out;
        out.reserve (static_cast<size_t> (numSamples));

        for (int done = 0; done < numSamples; done += 64)
        {
            const auto n = std::min (64, numSamples - done);
            stage.process (n);
            out.insert (out.end(), block.begin(), block.begin() + n);
        }

        return out;
    }

    // Assigning the field alone sends no notification, which an existing stage needs to hear of
    // the change. Tests that choose the tempo before building the stage assign it directly.
    static void setTempo (korvane::ohm::mppi::TimeUnit& unit, double bpm)
    {
        unit.tempo = bpm;
        unit.notifyTempoChanged();
    }

    Rig rig;
    std::array<float, 4096> block {};
};

TEST_F (LFOStageTest, CycleLengthFollowsSpeedSyncAndTheLfoTempo)
{
    // expectedCycle is in samples. Without sync, speed is a period in seconds, so 0.25 at 48000 Hz
    // gives 12000. With sync it counts beats, so half a beat at 90 bpm lasts 1/3 s, or 16000
    // samples.
    struct Case { bool sync; float speed; double bpm; float rate; float expectedCycle; };
    const Case cases[] {
        { false, 1.0f, 120.0, 48000.0f, 48000.0f },
        { false, 0.25f, 120.0, 48000.0f, 12000.0f },
        { false, 2.0f, 120.0, 96000.0f, 192000.0f },
        { true, 1.0f, 120.0, 48000.0f, 24000.0f },   // one beat at 120 bpm
        { true, 0.5f, 90.0, 48000.0f, 16000.0f },
        { true, 4.0f, 60.0, 44100.0f, 176400.0f },
    };

    for (const auto& c : cases)
    {
        rig.set ("LfoSync", c.sync ? 1.0f : 0.0f);
        rig.set ("LfoSpeed", c.speed);
        rig.set ("LfoShapes", 2.0f);   // falling ramp: one upward jump per cycle
        rig.lfoUnit.tempo = c.bpm;
        auto stage = makeStage (c.rate);
        const auto speed = rig.state().getRawParameterValue ("LfoSpeed")->load();
        const auto expected = c.expectedCycle * speed / c.speed;   // the host range may snap the speed

        EXPECT_NEAR (stage->getLFO().getCycleLength(), expected, expected * 1e-5f);
        EXPECT_NEAR (stage->getLFO().getPhaseStep(), 65536.0f / expected, 65536.0f / expected * 1e-5f);

        // Measured: the distance between two upward jumps of the rendered ramp.
        const auto out = render (*stage, static_cast<int> (2.5f * expected));
        std::vector<size_t> jumps;

        // Counts only the first sample of each rise, since the step before it must not exceed 0.05
        // as well. The loop starts at 2 because it looks two samples back.
        for (size_t i = 2; i < out.size(); ++i)
            if (out[i] - out[i - 1] > 0.05f && out[i - 1] - out[i - 2] <= 0.05f)   // the smoothing spreads a jump
                jumps.push_back (i);

        ASSERT_GE (jumps.size(), 2u) << "speed " << c.speed;
        // The float phase accumulates rounding over long cycles: a few tenths of a percent.
        EXPECT_NEAR (static_cast<double> (jumps.back() - jumps[jumps.size() - 2]), expected, expected * 0.005) << "speed " << c.speed;
    }
}

TEST_F (LFOStageTest, SyncedRateFollowsOnlyTheLfoTempoUnit)
{
    rig.set ("LfoSync", 1.0f);
    rig.set ("LfoSpeed", 1.0f);
    rig.lfoUnit.tempo = 90.0;
    auto stage = makeStage();
    // Samples per beat at 48000 Hz times the stored rate. For a rate of 1 that is 32000 at 90 bpm,
    // 24000 at 120 and 19200 at 150.
    const auto beat = [&] (double bpm) { return static_cast<float> (48000.0 * 60.0 / bpm) * stage->getLFO().getRate(); };

    EXPECT_NEAR (stage->getLFO().getCycleLength(), beat (90.0), 1.0f);   // built at the unit's tempo

    setTempo (rig.lfoUnit, 120.0);
    EXPECT_NEAR (stage->getLFO().getCycleLength(), beat (120.0), 1.0f);

    setTempo (rig.xmodUnit, 60.0);   // the cross-modulation tempo changed last
    EXPECT_NEAR (stage->getLFO().getCycleLength(), beat (120.0), 1.0f);

    setTempo (rig.lfoUnit, 150.0);
    setTempo (rig.xmodUnit, 75.0);
    EXPECT_NEAR (stage->getLFO().getCycleLength(), beat (150.0), 1.0f);
    EXPECT_FLOAT_EQ (stage->getLFO().getTempo(), 150.0f);
}

TEST_F (LFOStageTest, ShapesOverOneCycle)
{
    // Values at a quarter, just before half (0.49) and at three quarters of the cycle.
    struct Case { int shape; float quarter, beforeHalf, threeQuarters; };
    // At 0.49 of the cycle the triangle has fallen to 4 * (0.5 - 0.49) = 0.04 and the sine to sin
    // (2 pi * 0.49) = 0.0628. The falling ramp equals minus the elapsed fraction.
    const Case cases[] {
        { 0, 1.0f, 0.04f, -1.0f },       // triangle from 0
        { 1, 1.0f, 0.0628f, -1.0f },     // sine
        { 2, -0.25f, -0.49f, -0.75f },   // falling ramp
        { 3, 1.0f, 1.0f, 0.0f },         // unipolar pulse
    };

    for (const auto& c : cases)
    {
        rig.set ("LfoSync", 0.0f);
        rig.set ("LfoSpeed", 1.0f);
        rig.set ("LfoShapes", static_cast<float> (c.shape));
        rig.set ("LfoRetrig", 1.0f);
        // The fade takes 0.1 s and a cycle 1 s, so the gain is already 1 in the second cycle,
        // where the values are read.
        rig.set ("LfoDelay", 0.1f);
        auto stage = makeStage();
        stage->startNote (60, 2.0f);

        const auto cycle = static_cast<size_t> (stage->getLFO().getCycleLength());
        const auto out = render (*stage, static_cast<int> (2 * cycle));
        // Reads from the second cycle. With 48000 samples per cycle, a quarter is index 48000 +
        // 12000 - 1 = 59999, as indices count from 0.
        auto at = [&] (double fraction) { return out[cycle + static_cast<size_t> (fraction * static_cast<double> (cycle)) - 1]; };

        EXPECT_NEAR (at (0.25), c.quarter, 0.01f) << "shape " << c.shape;
        EXPECT_NEAR (at (0.49), c.beforeHalf, 0.01f) << "shape " << c.shape;
        EXPECT_NEAR (at (0.75), c.threeQuarters, 0.01f) << "shape " << c.shape;
    }
}

TEST_F (LFOStageTest, SampleAndHoldStepsThroughThePinkTableEveryHalfCycle)
{
    rig.set ("LfoSpeed", 0.25f);
    rig.set ("LfoShapes", 4.0f);
    auto stage = makeStage();
    const auto half = static_cast<size_t> (stage->getLFO().getCycleLength() / 2.0f);
    const auto out = render (*stage, static_cast<int> (4 * half + 200));
    const auto* pink = tables().getPinkNoiseTable();

    EXPECT_NEAR (out[half - 10], 0.0f, 1e-6f);   // 0 until the first change

    // Each value is read 150 samples after its change, once the smoothing has settled. The last
    // read, at 4 * half + 150, stays within the 200 extra samples rendered.
    for (size_t k = 1; k <= 4; ++k)
        EXPECT_NEAR (out[k * half + 150], pink[k - 1], 1e-4f) << "value " << k;
}

TEST_F (LFOStageTest, DelayFadesInAlongACube)
{
    rig.set ("LfoSpeed", 16.0f);
    rig.set ("LfoShapes", 3.0f);   // 1 for the first 8 s
    rig.set ("LfoRetrig", 1.0f);
    rig.set ("LfoDelay", 0.5f);
    auto stage = makeStage();
    stage->startNote (60, 1.0f);
    const auto out = render (*stage, 30000);

    struct Point { size_t sample; float gain; };
    // The fade lasts 0.5 s, or 24000 samples, and the gain is the elapsed fraction cubed, so 6000
    // samples give 0.25 cubed = 0.015625. The pulse stands at 1 throughout, so the output is the
    // gain itself.
    const Point points[] { { 6000, 0.015625f }, { 12000, 0.125f }, { 24000, 1.0f }, { 29999, 1.0f } };

    for (const auto& p : points)
        EXPECT_NEAR (out[p.sample - 1], p.gain, 2e-3f) << p.sample;

    stage->startNote (60, 1.0f);   // every note-on fades in again
    EXPECT_NEAR (render (*stage, 6000).back(), 0.015625f, 2e-3f);
}

TEST_F (LFOStageTest, RateOffsetsMoveThePeriodAlongTheLogScale)
{
    struct Case { float velocity, aftertouch, expectedPeriod; };
    // The scale spans nine octaves, from 1/32 s to 16 s, and the two offsets add up. A sum of 0.5
    // shortens 1 s by 4.5 octaves to sqrt (2) / 32, while 1 and -1 would pass the ends and are
    // held there.
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f },
        { 0.5f, 0.0f, std::sqrt (2.0f) / 32.0f },   // 1 s sits at 5/9 of the scale
        { 0.25f, 0.25f, std::sqrt (2.0f) / 32.0f },
        { 1.0f, 0.0f, 1.0f / 32.0f },
        { 0.0f, -1.0f, 16.0f },
    };

    rig.set ("LfoSpeed", 1.0f);
    auto stage = makeStage();
    const auto speed = stage->getLFO().getRate();
    ASSERT_NEAR (speed, 1.0f, 1e-4f);

    for (const auto& c : cases)
    {
        stage->setVelocityRateContribution (c.velocity);
        stage->setAftertouchRateContribution (c.aftertouch);
        EXPECT_NEAR (stage->getLFO().getCycleLength() / 48000.0f, c.expectedPeriod, c.expectedPeriod * 1e-3f)
            << c.velocity << " " << c.aftertouch;
        EXPECT_EQ (stage->getLFO().getRate(), speed);   // the stored speed is kept
    }
}

TEST_F (LFOStageTest, RetriggerRestartsThePhaseAndIdleAdvanceKeepsTime)
{
    rig.set ("LfoSpeed", 1.0f);
    rig.set ("LfoRetrig", 0.0f);
    auto stage = makeStage();
    render (*stage, 1000);
    const auto running = stage->getLFO().getPhase();
    stage->startNote (60, 1.0f);
    EXPECT_EQ (stage->getLFO().getPhase(), running);
    EXPECT_EQ (stage->getLFO().getFadePhase(), 0.0f);

    rig.set ("LfoRetrig", 1.0f);
    settle (*stage);
    render (*stage, 1000);
    stage->startNote (60, 1.0f);
    EXPECT_EQ (stage->getLFO().getPhase(), 0.0f);

    const auto step = stage->getLFO().getPhaseStep();
    stage->advanceIdle (100);
    EXPECT_NEAR (stage->getLFO().getPhase(), 100.0f * step, 1e-2f);

    // With the earlier 100 samples this makes 48100 steps, which leaves the phase about 100 steps
    // past zero. The bound of 200 steps allows for rounding, yet an unwrapped phase would exceed
    // it by far.
    stage->advanceIdle (48000);   // one full cycle wraps to 0 and goes on
    EXPECT_LT (stage->getLFO().getPhase(), 200.0f * step);
}

TEST_F (LFOStageTest, DisplayValueIsTheFirstSampleOfTheBlock)
{
    rig.set ("LfoShapes", 1.0f);
    auto stage = makeStage();
    EXPECT_EQ (stage->getDisplayValue(), -1.0f);
    render (*stage, 5000);
    stage->process (32);
    EXPECT_EQ (stage->getDisplayValue(), block[0]);
}

TEST_F (LFOStageTest, SampleRateChangeBehavesLikeConstructionAtThatRate)
{
    std::array<float, 4096> other {};
    rig.set ("LfoSpeed", 0.5f);
    rig.set ("LfoDelay", 0.3f);
    rig.set ("LfoRetrig", 1.0f);
    auto changed = makeStage (44100.0f);
    changed->setSampleRate (96000.0f);

    // Built by hand instead of with makeStage, because the two stages render side by side and need
    // separate buffers.
    auto fresh = std::make_unique<Stage> (rig.state(), &rig.xmodUnit, &rig.lfoUnit, rig.macros, tables());
    fresh->setSampleRate (96000.0f);
    fresh->getLFO().setOutputBlock (other.data());
    settle (*fresh);

    EXPECT_EQ (changed->getLFO().getCycleLength(), fresh->getLFO().getCycleLength());
    EXPECT_EQ (changed->getLFO().getFadeLength(), fresh->getLFO().getFadeLength());

    changed->startNote (60, 1.0f);
    fresh->startNote (60, 1.0f);

    for (int b = 0; b < 100; ++b)
    {
        changed->process (64);
        fresh->process (64);

        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ (block[i], other[i]);
    }
}

} // namespace
} // namespace dunmoor_osc_test

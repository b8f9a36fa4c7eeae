/*
 * Checks that running several LFOs together in LFOLanes gives the same bits as rendering each one
 * alone. Two identically configured LFOs are kept per lane: one calls render(), the other lends
 * its state to the lanes and takes the result back. For each run the order is begin(), addLane()
 * per LFO, run(), then reading outputs and states by the index addLane() returned. Sample and
 * hold, waveform 4, is refused by getLaneState() and is rendered directly.
 */
#include "dunmoor/dsp/LFO.h"
#include "dunmoor/dsp/LFOLanes.h"
#include "dunmoor/dsp/Wavetables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace DSP = Dunmoor::DSP;

namespace
{
DSP::Wavetables& tables()
{
    // The static keeps the shared tables alive for the whole test program, so the reference stays
    // valid for every LFO built on it.
    static const auto set = DSP::Wavetables::getShared();
    return *set;
}

struct LFOPair
{
    LFOPair (int waveform, float period, float delay)
    {
        for (auto* lfo : { &reference, &batched })
        {
            lfo->setSampleRate (48000.0f);
            lfo->setWaveform (waveform);
            lfo->setRate (period);
            lfo->setDelay (delay);
            lfo->resetFade();
        }
    }

    DSP::LFO reference { tables() };
    DSP::LFO batched { tables() };
};
} // namespace

// Every table waveform, fast and slow rates (many phase wraps and hold counts), fade-ins that
// end inside a run, run lengths that do not fill the lanes: blocks and states as render()'s.
// Afterwards both switch to sample and hold, which shows whether a hold came due in the lanes.
TEST (LFOLanes, MatchRenderBitForBit)
{
    struct Case { int lanes; int numSamples; };
    const Case cases[] = { { 1, 32 }, { 3, 29 }, { 4, 64 }, { 9, 8 }, { 16, 32 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.lanes << " lanes, " << c.numSamples << " samples");
        std::vector<std::unique_ptr<LFOPair>> lfos;

        // Lane 2, for example, gets waveform 2, period 0.009 and delay 0.004. Odd lanes use the
        // slow period 0.7, and every third lane has no delay.
        for (int v = 0; v < c.lanes; ++v)
            lfos.push_back (std::make_unique<LFOPair> (v % 4, v % 2 == 0 ? 0.003f * static_cast<float> (v + 1) : 0.7f,
                                                       v % 3 == 0 ? 0.0f : 0.002f * static_cast<float> (v)));

        auto lanes = std::make_unique<DSP::LFOLanes>();
        std::vector<float> expected (static_cast<size_t> (c.numSamples)), actual (expected.size());

        // State carries over from run to run, so a small error in phase or fade would build up and
        // show in a later block.
        for (int run = 0; run < 60; ++run)
        {
            lanes->begin (c.numSamples);
            std::vector<int> laneOf;

            for (auto& lfo : lfos)
            {
                DSP::LFO::LaneState state;
                ASSERT_TRUE (lfo->batched.getLaneState (state));
                laneOf.push_back (lanes->addLane (state));
                ASSERT_GE (laneOf.back(), 0);
            }

            lanes->run();

            for (size_t v = 0; v < lfos.size(); ++v)
            {
                auto& lfo = *lfos[v];
                lfo.reference.render (expected.data(), c.numSamples);
                lanes->getOutput (laneOf[v], actual.data());
                // Without this write-back the batched LFO would offer the same starting state
                // again in the next run. The hold flag travels separately from the lane state.
                lfo.batched.setLaneResult (lanes->getState (laneOf[v]), lanes->holdDue (laneOf[v]));

                // Comparing bytes is stricter than comparing floats, as it also tells 0 from -0.
                ASSERT_EQ (0, std::memcmp (expected.data(), actual.data(), sizeof (float) * expected.size()))
                    << "run " << run << ", lane " << v;
                ASSERT_EQ (lfo.reference.getPhase(), lfo.batched.getPhase());
                ASSERT_EQ (lfo.reference.getFadePhase(), lfo.batched.getFadePhase());
                ASSERT_EQ (lfo.reference.getOutput(), lfo.batched.getOutput());
            }
        }

        for (auto& lfo : lfos)
        {
            lfo->reference.setWaveform (4);
            lfo->batched.setWaveform (4);
            lfo->reference.render (expected.data(), c.numSamples);
            lfo->batched.render (actual.data(), c.numSamples);
            EXPECT_EQ (0, std::memcmp (expected.data(), actual.data(), sizeof (float) * expected.size()));
        }
    }
}

TEST (LFOLanes, SampleAndHoldStaysOutOfTheLanes)
{
    DSP::LFO lfo { tables() };
    lfo.setSampleRate (48000.0f);
    lfo.setWaveform (4);
    DSP::LFO::LaneState state;
    // A false return tells the caller to render this LFO itself and not add it to the lanes.
    EXPECT_FALSE (lfo.getLaneState (state));
}

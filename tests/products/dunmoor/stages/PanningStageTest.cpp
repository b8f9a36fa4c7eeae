/*
 * Checks how a voice's pan target follows from the spread settings and its place in a table, how
 * the pan travels to that target, and how it turns into left and right gains. Parameters set on
 * the rig reach the stages when the rig processes a block, which updates the target. After that,
 * startSlew decides whether the voice jumps or travels, advanceSlew moves the pan and remembers
 * the previous one, and applyPanLaw ramps the gains between those two positions.
 */
#include "ModulationStagesRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using dunmoor_test::StagesRig;

// Plain values of KeyboardMode; the cases below also use 1 for legato and 3 for autoglide.
constexpr float poly = 0.0f;
constexpr float multiMono = 2.0f;

// The target is the spread times the voice's table position, but in every mode other than poly it
// is 0 while UnisonDetune is 0. Voice 3 in poly at half spread, for example, goes to 0.5 x 0.4 =
// 0.2.
TEST (PanningStage, SpreadPlacesEachVoiceByItsTablePosition)
{
    struct Case
    {
        const char* name;
        float spread, keyboardMode, unisonDetune;
        float expectedFactor;   // of the voice's table position
    };

    const Case cases[] = {
        { "poly, full spread",            1.0f, poly,      0.0f, 1.0f },
        { "poly, half spread",            0.5f, poly,      0.0f, 0.5f },
        { "mono without unison centres",  1.0f, multiMono, 0.0f, 0.0f },
        { "legato without unison",        1.0f, 1.0f,      0.0f, 0.0f },
        { "mono with unison spreads",     1.0f, multiMono, 0.3f, 1.0f },
        { "autoglide with unison",        0.5f, 3.0f,      0.3f, 0.5f },
        { "spread 0, poly",               0.0f, poly,      0.0f, 0.0f },
        { "spread 0, mono with unison",   0.0f, multiMono, 1.0f, 0.0f },
    };

    // Positions alternate between the sides while moving outwards. Voices 8 to 15 repeat the first
    // eight, so voice 15 shares 0.8 with voice 7.
    const float table[] = { 0.0f, 0.2f, -0.2f, 0.4f, -0.4f, 0.6f, -0.6f, 0.8f };

    StagesRig rig (16);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rig is shared by the cases, so each one sets all three parameters and inherits
        // nothing from the case before.
        rig.set ("PanSpreadType", c.spread);
        rig.set ("KeyboardMode", c.keyboardMode);
        rig.set ("UnisonDetune", c.unisonDetune);
        rig.processBlocks (1);

        for (int v = 0; v < 16; ++v)
            EXPECT_NEAR (rig.voice (v).panning.getPanTarget(), c.expectedFactor * table[v % 8], 1.0e-6f) << "voice " << v;
    }
}

// The spread stays at 1 while UnisonDetune and KeyboardMode change one at a time, so the target of
// voice 3 moves between 0 and 0.4 only if either change alone makes the stage work it out again.
TEST (PanningStage, EitherModeParameterReevaluatesTheSpread)
{
    StagesRig rig (4);
    rig.set ("KeyboardMode", multiMono);
    rig.set ("PanSpreadType", 1.0f);
    rig.processBlocks (1);
    EXPECT_EQ (rig.voice (3).panning.getPanTarget(), 0.0f);

    rig.set ("UnisonDetune", 0.2f);
    rig.processBlocks (1);
    EXPECT_NEAR (rig.voice (3).panning.getPanTarget(), 0.4f, 1.0e-6f);

    rig.set ("UnisonDetune", 0.0f);
    rig.processBlocks (1);
    EXPECT_EQ (rig.voice (3).panning.getPanTarget(), 0.0f);

    rig.set ("KeyboardMode", poly);
    rig.processBlocks (1);
    EXPECT_NEAR (rig.voice (3).panning.getPanTarget(), 0.4f, 1.0e-6f);
}

/** Samples until a sounding voice moving from the centre to 0.8 arrives, in blocks of 32. */
int samplesToArrive (Dunmoor::Stages::PanningStage& panning)
{
    int samples = 0;

    // The pan has to land on 0.8f exactly. If it never does, the limit of 1000 blocks ends the
    // loop and the count of 32000 fails the caller's comparison.
    for (int block = 0; block < 1000 && panning.getPan() != 0.8f; ++block)
    {
        panning.advanceSlew (32);
        samples += 32;
        // The pan may neither overshoot the target nor turn back on the way.
        EXPECT_LE (panning.getPan(), 0.8f);
        EXPECT_GE (panning.getPan(), panning.getPreviousPan());
    }

    return samples;
}

TEST (PanningStage, ASoundingVoiceSlewsToItsNewTargetIn8Milliseconds)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        StagesRig rig (8);
        auto& panning = rig.voice (7).panning;
        panning.setSampleRate (rate);
        // Started as idle while the target is still 0, the voice rests at the centre, which gives
        // the later move its full travel of 0.8.
        panning.startSlew (true);
        panning.advanceSlew (32);
        ASSERT_EQ (panning.getPan(), 0.0f);

        rig.set ("PanSpreadType", 1.0f);
        rig.processBlocks (1);
        // With false the voice keeps its position and travels from there; with true it would start
        // at the target at once.
        panning.startSlew (false);

        // 0.8 of travel at 1 / (0.01 s) per second: 8 ms, rounded up to whole blocks.
        const int expected = static_cast<int> (std::ceil (0.008 * rate / 32.0)) * 32;
        // At 44100 Hz, 8 ms is 352.8 samples or 11.025 blocks, so arrival is seen after 12 blocks,
        // at sample 384.
        EXPECT_EQ (samplesToArrive (panning), expected);
        EXPECT_EQ (panning.getSlewRate(), 0.0);
    }
}

TEST (PanningStage, AnIdleVoiceStartsAtItsTarget)
{
    StagesRig rig (8);
    rig.set ("PanSpreadType", 1.0f);
    rig.processBlocks (1);

    auto& panning = rig.voice (7).panning;
    panning.startSlew (true);
    // The slew position is a double, so the exact comparison needs 0.8f widened; the double
    // literal 0.8 is a different number.
    EXPECT_EQ (panning.getSlewPosition(), static_cast<double> (0.8f));
    panning.advanceSlew (32);
    EXPECT_EQ (panning.getPan(), 0.8f);

    // Parked while idle, the voice rests at the centre with the default slew time.
    panning.setSlewTime (0.0f);
    panning.park();
    EXPECT_EQ (panning.getSlewPosition(), 0.0);
    EXPECT_EQ (panning.getSlewTime(), 0.01f);
}

TEST (PanningStage, ARateChangeGivesTheSameSlewAsStartingAtThatRate)
{
    // One stage goes through other rates, the other is set to 96 kHz at once.
    StagesRig rig (16);
    rig.set ("PanSpreadType", 1.0f);
    rig.processBlocks (1);

    auto& moved = rig.voice (7).panning;
    // Voices 7 and 15 have the same table position, so both stages travel to 0.8.
    auto& direct = rig.voice (15).panning;
    moved.setSampleRate (22050.0f);
    moved.setSampleRate (48000.0f);
    moved.setSampleRate (96000.0f);
    direct.setSampleRate (96000.0f);

    for (auto* p : { &moved, &direct })
    {
        // Parking and advancing by one sample puts both stages at rest at the centre, so they
        // start the compared travel from the same state.
        p->park();
        p->advanceSlew (1);
        p->startSlew (false);
    }

    // 30 blocks of 64 are 1920 samples, or 20 ms at 96 kHz, so the comparison covers the 8 ms of
    // travel and the rest at the target.
    for (int block = 0; block < 30; ++block)
    {
        moved.advanceSlew (64);
        direct.advanceSlew (64);
        ASSERT_EQ (moved.getPan(), direct.getPan()) << "block " << block;
    }
}

TEST (PanningStage, PanLawGivesOneMinusAndOnePlusThePosition)
{
    struct Case
    {
        float pan, left, right;
    };

    const Case cases[] = {
        { 0.0f, 1.0f, 1.0f }, { -1.0f, 2.0f, 0.0f }, { 1.0f, 0.0f, 2.0f },
        { 0.4f, 0.6f, 1.4f }, { -0.6f, 1.6f, 0.4f },
    };

    StagesRig rig (0);
    std::vector<float> mono (16, 0.5f), left (16), right (16);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pan);
        // Voice 6 sits at -0.6 and voice 7 at 0.8 of the spread; without a slew the pan jumps.
        const bool leftSide = c.pan < 0.0f;
        Dunmoor::Stages::PanningStage stage (rig.processor.state(), rig.macros, leftSide ? 6 : 7);
        stage.setSlewTime (0.0f);
        // updatePanTarget takes the spread, not the position, so the wanted pan is divided by the
        // voice's table position: 0.4 / 0.8 gives a spread of 0.5.
        stage.updatePanTarget (c.pan / (leftSide ? -0.6f : 0.8f));
        stage.advanceSlew (16);
        // The first advance jumps to the target. The second makes the previous pan equal to the
        // current one, so the gains stay constant over the block instead of ramping.
        stage.advanceSlew (16);
        ASSERT_NEAR (stage.getPan(), c.pan, 1.0e-6f);

        stage.applyPanLaw (mono.data(), left.data(), right.data(), 16);

        for (size_t i = 0; i < 16; ++i)
        {
            EXPECT_NEAR (left[i], 0.5f * c.left, 1.0e-6f);
            EXPECT_NEAR (right[i], 0.5f * c.right, 1.0e-6f);
        }
    }
}

TEST (PanningStage, AMoveWithinABlockRampsTheGainsLinearly)
{
    StagesRig rig (8);
    auto& panning = rig.voice (7).panning;
    panning.setSlewTime (0.0f);
    panning.advanceSlew (8);   // centre

    rig.set ("PanSpreadType", 1.0f);
    rig.processBlocks (1);
    panning.advanceSlew (8);   // jumps to 0.8: this block ramps from 0 to 0.8
    ASSERT_EQ (panning.getPreviousPan(), 0.0f);
    ASSERT_EQ (panning.getPan(), 0.8f);

    const std::vector<float> mono (8, 1.0f);
    std::vector<float> left (8), right (8);
    panning.applyPanLaw (mono.data(), left.data(), right.data(), 8);

    for (size_t i = 0; i < 8; ++i)
    {
        // At i = 4 the pan is 0.4, giving gains of 0.6 and 1.4; at i = 7 it is 0.7, and 0.8 is
        // left for the start of the next block.
        const float p = 0.8f * static_cast<float> (i) / 8.0f;   // the last sample stops one step short
        EXPECT_NEAR (left[i], 1.0f - p, 1.0e-6f) << i;
        EXPECT_NEAR (right[i], 1.0f + p, 1.0e-6f) << i;
    }
}

} // namespace

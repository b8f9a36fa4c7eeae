/*
 * Drives an Lfo by sample counts and checks its value, phase, hold, smoothing and restart. At the
 * starting rate of 44100 Hz and period of 1 s, n samples move the phase by n/44100, which is where
 * most expected numbers come from. Settings act on the running state, so their order against the
 * process calls matters.
 */
#include "tarnex/framework/dsp/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using korvane::ohm::dsp::Lfo;

TEST (TarnexLfo, FreshObjectIsAPlainSineAtPhaseZero)
{
    Lfo lfo;
    EXPECT_EQ (lfo.getType(), 0);
    EXPECT_FLOAT_EQ (lfo.getValue(), 0.0f);
    EXPECT_FLOAT_EQ (lfo.getSampleRate(), 44100.0f);
    EXPECT_FLOAT_EQ (lfo.getPeriod(), 1.0f);
    EXPECT_FALSE (lfo.isHoldActive());
    EXPECT_FALSE (lfo.isSmoothingActive());

    lfo.process (44100 / 4);
    EXPECT_NEAR (lfo.getValue(), 1.0f, 1e-3f);
}

TEST (TarnexLfo, ShapesMapToKindsAndPolarities)
{
    struct Case
    {
        int shape;
        int kind;
        float polarity;
    };

    // Falling shapes reuse the kind of the rising ones with polarity -1, and numbers outside the
    // list fall back to a sine.
    const Case cases[] = {
        { Lfo::sine, 0, 1.0f },      { Lfo::triangle, 1, 1.0f },  { Lfo::square, 2, 1.0f },
        { Lfo::rampUp, 3, 1.0f },    { Lfo::cosUp, 4, 1.0f },     { Lfo::rampDown, 3, -1.0f },
        { Lfo::cosDown, 4, -1.0f },  { Lfo::random, 10, 1.0f },   { Lfo::brownNoise, 6, 1.0f },
        { Lfo::redNoise, 7, 1.0f },  { Lfo::pinkNoise, 7, 1.0f }, { Lfo::unipolarSquare, 8, 1.0f },
        { -1, 0, 1.0f },             { 12, 0, 1.0f },             { 1000, 0, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        const auto voicing = Lfo::kindForShape (c.shape);
        EXPECT_EQ (voicing.kind, c.kind);
        EXPECT_EQ (voicing.polarity, c.polarity);
    }
}

TEST (TarnexLfo, ChangingKindKeepsThePhaseAndTheSameKindKeepsEverything)
{
    Lfo lfo;
    lfo.setType (3);   // saw: 2 x phase - 1
    lfo.process (44100 / 4);
    const float quarter = lfo.getValue();
    EXPECT_NEAR (quarter, -0.5f, 1e-4f);

    lfo.setType (2);   // square keeps the phase: still in its first half
    EXPECT_FLOAT_EQ (lfo.getValue(), 1.0f);
    lfo.setType (3);
    EXPECT_NEAR (lfo.getValue(), quarter, 1e-4f);

    // Brown noise: the same kind again must not reseed or move it.
    lfo.setType (6);
    lfo.process (44100);
    const float noise = lfo.getValue();
    const double phase = lfo.getOscillator().getPhase();
    lfo.setType (6);
    EXPECT_EQ (lfo.getValue(), noise);
    EXPECT_EQ (lfo.getOscillator().getPhase(), phase);
}

TEST (TarnexLfo, SampleAndHoldChangesFourTimesPerPeriodAtAQuarter)
{
    Lfo lfo;
    lfo.setType (3);
    lfo.setHoldFraction (0.25f);
    ASSERT_TRUE (lfo.isHoldActive());

    int changes = 0;
    float last = lfo.getValue();

    // Hold points fall at 11025, 22050, 33075 and 44100 samples, where the saw reads -0.5, 0, 0.5
    // and, after wrapping, -1, so each of them changes the held value.
    for (int i = 0; i < 44100; ++i)
    {
        lfo.process (1);

        if (lfo.getValue() != last)
            ++changes;

        last = lfo.getValue();
    }

    EXPECT_EQ (changes, 4);
}

TEST (TarnexLfo, BlockCrossingAHoldPointTakesTheValueAtThatPoint)
{
    // One long block against sample steps: both must hold the same value.
    Lfo stepped, block;

    for (auto* lfo : { &stepped, &block })
    {
        lfo->setType (3);
        lfo->setHoldFraction (0.25f);
    }

    for (int i = 0; i < 15000; ++i)
        stepped.process (1);

    block.process (15000);

    EXPECT_NEAR (block.getValue(), stepped.getValue(), 1e-4f);
    // The last hold point before 15000 is at 11025, a quarter period, so the held value is -0.5,
    // while the saw itself has moved on to about -0.32.
    EXPECT_NEAR (block.getValue(), 2.0f * (11025.0f / 44100.0f) - 1.0f, 1e-3f);
}

TEST (TarnexLfo, SmoothingSwitchesOnWithoutAJump)
{
    Lfo lfo;
    lfo.setSampleRate (48000.0f);
    lfo.process (12000);
    const float before = lfo.getValue();

    lfo.setSmoothing (0.5f);
    ASSERT_TRUE (lfo.isSmoothingActive());
    EXPECT_FLOAT_EQ (lfo.getValue(), before);
    // The 0.5 counts as 24000 samples here: the coefficient raised to that power is 2^-5.75, about
    // 0.019.
    EXPECT_NEAR (lfo.getSmoothingCoefficient(), std::exp2 (-5.75 / 24000.1), 1e-5);
}

TEST (TarnexLfo, HoldFractionAtOrBelowAMillionthSwitchesHoldOff)
{
    // The limit of 0.000001 itself already counts as off. Hold is switched on first, so the second
    // call has something to undo.
    for (const float fraction : { 0.000001f, 0.0f, -0.5f })
    {
        SCOPED_TRACE (fraction);
        Lfo lfo;
        lfo.setHoldFraction (0.5f);
        lfo.setHoldFraction (fraction);
        EXPECT_FALSE (lfo.isHoldActive());
        EXPECT_EQ (lfo.getHoldStep(), 0.0);
    }
}

TEST (TarnexLfo, RestartReseedsNoiseAndKeepsTheHold)
{
    Lfo lfo;
    lfo.setType (10);
    lfo.setHoldFraction (0.5f);
    // 30000 samples end 7950 past the hold point at 22050, so restart meets a hold in the middle
    // of its step and must leave it there.
    lfo.process (30000);
    const double holdPhase = lfo.getHoldPhase();
    const float held = lfo.getHeldValue();

    lfo.restart();
    EXPECT_EQ (lfo.getOscillator().getPhase(), 0.0);
    EXPECT_EQ (lfo.getHoldPhase(), holdPhase);
    EXPECT_EQ (lfo.getHeldValue(), held);
}

} // namespace

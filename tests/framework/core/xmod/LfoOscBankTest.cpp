/*
 * Sets up an LFO bank, advances it by a known number of samples and compares phase, held value,
 * smoothed value and output with figures worked out by hand. The tests change the oscillator, hold
 * and smoothing settings in many orders, because the bank carries phase and smoothing over from
 * one setting to the next. Most choose rate and period so that the samples per cycle come out as a
 * round number. The two static helpers for the smoothing coefficient and the integer power are
 * checked by themselves.
 */
#include "support/AllocationCounter.h"

#include "core/xmod/LfoOscBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace korvane::ohm::dsp
{
namespace
{

TEST (LfoOscBankTest, StartsAsASineAtPhaseZeroWithoutHoldOrSmoothing)
{
    LfoOscBank bank;
    EXPECT_EQ (bank.getOscillatorType(), 0);
    EXPECT_EQ (bank.getOscillator().getPhase(), 0.0);
    EXPECT_FALSE (bank.isHoldActive());
    EXPECT_FALSE (bank.isSmoothingActive());

    // A sine peaks a quarter of the way through its cycle. Reading 1 at once shows that neither
    // hold nor smoothing delays the output.
    bank.restartAt (0.25);
    EXPECT_NEAR (bank.getOutput(), 1.0f, 1e-6f);
}

TEST (LfoOscBankTest, ReplacingTheOscillatorKeepsPhaseRateAndPeriod)
{
    for (int type = 0; type < LfoOscBank::numOscillatorTypes; ++type)
    {
        SCOPED_TRACE (testing::Message() << "type " << type);
        LfoOscBank bank;
        bank.setSampleRate (48000.0f);
        bank.setPeriod (0.5f);
        // A phase other than 0, so that a new oscillator starting from the beginning would be
        // noticed.
        bank.restartAt (0.3);

        bank.setOscillatorType (type);
        EXPECT_EQ (bank.getOscillatorType(), type);
        EXPECT_NEAR (bank.getOscillator().getPhase(), 0.3, 1e-12);
        EXPECT_NEAR (bank.getHoldPhase(), 0.3, 1e-12);
        // The held value must come from the new oscillator at the kept phase, not remain from the
        // one it replaced.
        EXPECT_EQ (bank.getHeldValue(), bank.getOscillator().getValue());

        // The new oscillator runs at the bank's rate and period: a quarter period is 6000
        // samples. (The n-phase kind runs its base phase slower on purpose.)
        if (type != 9)
        {
            // One period is 0.5 x 48000 = 24000 samples, so 6000 samples add 0.25 and take the
            // phase from 0.3 to 0.55.
            bank.advance (6000);
            EXPECT_NEAR (bank.getOscillator().getPhase(), 0.55, 1e-9);
        }
    }
}

TEST (LfoOscBankTest, UnknownTypesFallBackToTheSine)
{
    for (int type : { -1, 11, 42 })
    {
        LfoOscBank bank;
        // Starts from type 3, so that ignoring the unknown number would leave 3 and be told apart
        // from falling back to 0.
        bank.setOscillatorType (3);
        bank.setOscillatorType (type);
        EXPECT_EQ (bank.getOscillatorType(), 0) << "type " << type;
    }
}

TEST (LfoOscBankTest, ReplacingTheOscillatorDoesNotAllocateNorResetTheSmoothing)
{
    LfoOscBank bank;
    bank.setOscillatorType (8);   // unipolar square: 1 at phase 0
    // Turning smoothing on takes the oscillator's present value, 1, as its starting point.
    bank.setSmoothing (0.5f);
    ASSERT_FLOAT_EQ (bank.getSmoothedValue(), 1.0f);

    korvane::test::AllocationCounter counter;

    // The run includes kinds with another value at phase 0, such as the sine's 0. The smoothed
    // value must stay at 1 regardless, since no time passes.
    for (int type = 0; type < LfoOscBank::numOscillatorTypes; ++type)
        bank.setOscillatorType (type);

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_FLOAT_EQ (bank.getSmoothedValue(), 1.0f);
}

TEST (LfoOscBankTest, SampleAndHoldSwitchesOffAtTinyFractions)
{
    struct Case
    {
        float fraction;
        bool active;
    };

    // The limit itself still counts as off: 1e-6 is inactive and 1.1e-6 active. A negative
    // fraction means no hold.
    const Case cases[] = { { 0.0f, false }, { 1e-6f, false }, { 1.1e-6f, true }, { 0.25f, true }, { -0.5f, false } };

    for (const auto& c : cases)
    {
        LfoOscBank bank;
        bank.setHoldFraction (c.fraction);
        EXPECT_EQ (bank.isHoldActive(), c.active) << "fraction " << c.fraction;
    }
}

TEST (LfoOscBankTest, HoldKeepsTheValueUntilEachHoldBoundary)
{
    LfoOscBank bank;
    bank.setOscillatorType (3);   // saw: 2x - 1
    // With a power of two as the rate and a period of 1 s, each sample moves the phase by exactly
    // 1 / 32768, so no rounding shifts a boundary by a sample.
    bank.setSampleRate (32768.0f);
    bank.setPeriod (1.0f);
    bank.setHoldFraction (0.25f);   // a new value every 8192 samples
    bank.restartAt (0.0);

    struct Step
    {
        int samples;
        float held;
    };

    // The first two steps reach sample 8191, one short of the boundary, and the value is still -1.
    // The next sample brings the phase to 0.25 and the saw to 2 x 0.25 - 1 = -0.5, which then
    // holds until sample 16384, where the saw is at 0.
    const Step steps[] = { { 4096, -1.0f }, { 4095, -1.0f }, { 1, -0.5f }, { 8191, -0.5f }, { 1, 0.0f } };

    for (const auto& step : steps)
    {
        bank.advance (step.samples);
        EXPECT_NEAR (bank.getOutput(), step.held, 1e-6f);
    }

    EXPECT_NEAR (bank.getOscillator().getValue(), 0.0f, 1e-6f);
}

TEST (LfoOscBankTest, HoldAndSmoothingWorkHoweverTheSettingsArrive)
{
    // The bank steps a sine without hold or smoothing by a shorter path: every way into and
    // out of that state must leave the hold counter and the output right.
    struct Case
    {
        const char* settings;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*apply) (LfoOscBank&);
    };

    const Case cases[] = {
        { "hold on",                        [] (LfoOscBank& b) { b.setHoldFraction (0.25f); } },
        { "hold on and off",                [] (LfoOscBank& b) { b.setHoldFraction (0.25f); b.setHoldFraction (0.0f); } },
        { "smoothing on",                   [] (LfoOscBank& b) { b.setSmoothing (0.5f); } },
        { "smoothing on and off",           [] (LfoOscBank& b) { b.setSmoothing (0.5f); b.setSmoothing (0.0f); } },
        { "triangle",                       [] (LfoOscBank& b) { b.setOscillatorType (1); } },
        { "triangle, then the sine again",  [] (LfoOscBank& b) { b.setOscillatorType (1); b.setOscillatorType (0); } },
        { "hold on through kind changes",   [] (LfoOscBank& b) { b.setHoldFraction (0.25f); b.setOscillatorType (3); b.setOscillatorType (0); } },
        { "hold on, then a new period",     [] (LfoOscBank& b) { b.setHoldFraction (0.25f); b.setPeriod (0.2f); } },
        { "hold and smoothing, then none",  [] (LfoOscBank& b) { b.setHoldFraction (0.25f); b.setSmoothing (0.5f);
                                                                  b.setSmoothing (0.0f); b.setHoldFraction (0.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.settings);
        LfoOscBank bank;
        bank.setSampleRate (48000.0f);
        bank.setPeriod (0.1f);
        c.apply (bank);
        // Comes after the settings, so every case starts at the same phase however it got there.
        bank.restartAt (0.1);

        // Less than one hold length (0.25 of a 0.1 s period is 1200 samples at most here).
        bank.advance (1000);

        // The hold counter moves only while hold is active and otherwise stays at the restart
        // phase. No wrap is needed in the sum, because the advance ends before the next hold
        // boundary.
        const double expectedHoldPhase = bank.isHoldActive() ? 0.1 + 1000.0 * bank.getHoldStep() : 0.1;
        EXPECT_NEAR (bank.getHoldPhase(), expectedHoldPhase, 1e-12);

        // Smoothing takes precedence over hold, and hold over the bare oscillator.
        const float expected = bank.isSmoothingActive() ? bank.getSmoothedValue()
                             : bank.isHoldActive()      ? bank.getHeldValue()
                                                        : bank.getOscillator().getValue();
        EXPECT_EQ (bank.getOutput(), expected);

        if (bank.isHoldActive() && ! bank.isSmoothingActive())
        {
            // The sine has moved on since the restart while the held value has not. If the two
            // were equal, hold would be on in name only.
            EXPECT_NE (bank.getOutput(), bank.getOscillator().getValue());
        }
    }
}

TEST (LfoOscBankTest, SmoothingCoefficientApproximatesItsPowerOfTwo)
{
    struct Case
    {
        float smoothing;
        float period;
        float rate;
    };

    const Case cases[] = { { 1.0f, 1.0f, 48000.0f }, { 0.1f, 0.5f, 44100.0f }, { 0.001f, 0.01f, 48000.0f }, { 1e-6f, 0.01f, 44100.0f } };

    for (const auto& c : cases)
    {
        // The product is the smoothing time in samples. For the second case it is 0.1 x 0.5 x
        // 44100 = 2205, giving 2^(-5.75 / 2205.1), about 0.9982. The 0.1 keeps the exponent
        // bounded for tiny times: the last case has 0.00044 samples and still gets about -57. The
        // result may be off by 0.4 percent.
        const double exponent = -5.75 / (static_cast<double> (c.smoothing) * c.period * c.rate + 0.1);
        const double exact = std::exp2 (exponent);
        EXPECT_NEAR (LfoOscBank::smoothingCoefficientFor (c.smoothing, c.period, c.rate), exact, exact * 0.004)
            << c.smoothing << " x " << c.period << " s at " << c.rate;
    }
}

TEST (LfoOscBankTest, SmoothingClosesMostOfTheGapWithinItsTime)
{
    // The unipolar square sits at 0 from phase 0.5 on: the smoothed value glides from 1 to 0.
    const auto makeBank = []
    {
        auto bank = std::make_unique<LfoOscBank>();
        bank->setOscillatorType (8);
        bank->setSampleRate (48000.0f);
        bank->setPeriod (1.0f);
        // Must come before the restart: at phase 0 the square is 1, and smoothing starts from
        // there. The restart then moves the input to 0 without touching the smoothed value, which
        // gives the glide its full height.
        bank->setSmoothing (0.1f);   // 4800 samples
        bank->restartAt (0.5);
        return bank;
    };

    auto onePass = makeBank();
    // After one smoothing time the gap has shrunk to about 2^-5.75, or 0.0186, hence the limits
    // 0.01 and 0.03. The phase only gets from 0.5 to 0.6, so the square stays at 0 throughout.
    onePass->advance (4800);
    EXPECT_GT (onePass->getOutput(), 0.01f);
    EXPECT_LT (onePass->getOutput(), 0.03f);

    // The per-pass power must match stepping sample by sample.
    auto perSample = makeBank();

    for (int i = 0; i < 4800; ++i)
        perSample->advance (1);

    // The tolerance leaves room for the rounding that builds up over 4800 separate steps.
    EXPECT_NEAR (perSample->getOutput(), onePass->getOutput(), 1e-4f);
}

TEST (LfoOscBankTest, IntegerPowerBySquaring)
{
    struct Case
    {
        double base;
        int exponent;
        double expected;
    };

    // An exponent of zero or below gives 1, so 7 to the power of -2 is 1 here and not 1/49. The
    // last row has an exponent large enough to show rounding that builds up, against a relative
    // tolerance of 1e-12.
    const Case cases[] = { { 2.0, 10, 1024.0 }, { 0.5, 3, 0.125 }, { 3.0, 0, 1.0 }, { 7.0, -2, 1.0 },
                           { 1.0001, 10000, std::pow (1.0001, 10000) } };

    for (const auto& c : cases)
        EXPECT_NEAR (LfoOscBank::integerPower (c.base, c.exponent), c.expected, c.expected * 1e-12)
            << c.base << " ^ " << c.exponent;
}

} // namespace
} // namespace korvane::ohm::dsp

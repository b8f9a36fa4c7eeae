/*
 * Runs eleven low-frequency oscillator types through one interface, created by number so that
 * shared rules can be checked in a loop. Sample rate, period and phase are set first, tick then
 * advances by a number of samples, and value and phase are read without moving anything. The phase
 * counts cycles from 0 up to but not including 1. Type 9 is often handled apart because its base
 * sine runs slower than the period says, and types 5 to 7 because their noise is only repeatable
 * after clear.
 */
#include "core/dsp/LfoOscChaosin.h"
#include "core/dsp/LfoOscMath.h"
#include "core/dsp/LfoOscNPhase.h"
#include "core/dsp/LfoOscNoise.h"
#include "core/dsp/LfoOscPeriodic.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace korvane::ohm::dsp;

namespace
{
constexpr double twoPi = 6.283185307179586;

// The oscillator types in the bank's numbering.
std::unique_ptr<LfoOscInterface> makeOscillator (int type)
{
    // Unknown numbers give null, and the callers use the result unchecked, so they must stay below
    // numTypes.
    switch (type)
    {
        case 0: return std::make_unique<LfoOscSin>();
        case 1: return std::make_unique<LfoOscTriangle>();
        case 2: return std::make_unique<LfoOscSquare>();
        case 3: return std::make_unique<LfoOscSaw>();
        case 4: return std::make_unique<LfoOscHalfCos>();
        case 5: return std::make_unique<LfoOscNoiseWhite>();
        case 6: return std::make_unique<LfoOscNoiseBrown>();
        case 7: return std::make_unique<LfoOscNoiseRed>();
        case 8: return std::make_unique<LfoOscUnipolarSqr>();
        case 9: return std::make_unique<LfoOscNPhase>();
        case 10: return std::make_unique<LfoOscChaosin>();
        default: return nullptr;
    }
}

// Must match the cases above. A new type also has to be weighed against the tests that single out
// 5 to 7, 9 or 10 by number.
constexpr int numTypes = 11;

double circularDistance (double a, double b)
{
    // Phases sit on a circle, so 0.98 and 0.03 are 0.05 apart, not 0.95. Both inputs must lie
    // within one cycle.
    const auto d = std::abs (a - b);
    return std::min (d, 1.0 - d);
}

// The classic form of the same generator: 1103515245 s + 12345 mod 2^31.
int referenceNext (int s)
{
    // The product reaches about 2.4e18 and needs 64 bits. The remainder is below 2^31, so the cast
    // back to int is lossless. Starting from 1, the next state is 1103527590.
    const std::uint64_t multiplier = 1103515245, increment = 12345, modulus = std::uint64_t { 1 } << 31;
    const auto wide = (multiplier * static_cast<std::uint64_t> (s) + increment) % modulus;
    return static_cast<int> (wide);
}
} // namespace

TEST (LfoOscillators, ShapesAtKnownPhases)
{
    struct Case
    {
        int type;
        double phase;
        float expected;
        // Tight where the curve is met exactly, such as the quarter points of the sine; 0.011
        // where the polynomial only approximates it; 0 for the two-level shapes.
        float tolerance;
    };

    // For type 9 at 0.6 the step position is 0.6 * 2 = 1.2, so one jump of half a cycle applies
    // and the sine is read at 1.1, the same as 0.1, which gives 0.5878.
    const Case cases[] = {
        { 0, 0.0, 0.0f, 1e-6f },   { 0, 0.25, 1.0f, 1e-6f },  { 0, 0.5, 0.0f, 1e-6f },
        { 0, 0.75, -1.0f, 1e-6f }, { 0, 0.125, 0.7071f, 0.011f }, { 0, 0.9, -0.5878f, 0.011f },
        { 1, 0.0, 1.0f, 1e-6f },   { 1, 0.25, 0.0f, 1e-6f },  { 1, 0.5, -1.0f, 1e-6f },
        { 1, 0.75, 0.0f, 1e-6f },  { 1, 0.875, 0.5f, 1e-6f },
        { 2, 0.0, 1.0f, 0.0f },    { 2, 0.4999, 1.0f, 0.0f }, { 2, 0.5, -1.0f, 0.0f },  { 2, 0.99, -1.0f, 0.0f },
        { 3, 0.0, -1.0f, 1e-6f },  { 3, 0.5, 0.0f, 1e-6f },   { 3, 0.75, 0.5f, 1e-6f },
        { 4, 0.0, -1.0f, 1e-6f },  { 4, 0.25, -0.7071f, 0.011f }, { 4, 0.5, 0.0f, 1e-6f },
        { 4, 0.75, 0.7071f, 0.011f }, { 4, 0.999, 1.0f, 0.01f },
        { 8, 0.0, 1.0f, 0.0f },    { 8, 0.4999, 1.0f, 0.0f }, { 8, 0.5, 0.0f, 0.0f },   { 8, 0.99, 0.0f, 0.0f },
        // Two phases by default: the step position follows the phase, and the second
        // half of the cycle adds half a sine cycle.
        { 9, 0.25, 1.0f, 1e-6f },  { 9, 0.75, 1.0f, 1e-6f },  { 9, 0.6, 0.5878f, 0.011f },
        // No excursion before any tick: a plain sine.
        { 10, 0.25, 1.0f, 1e-6f }, { 10, 0.75, -1.0f, 1e-6f }, { 10, 0.1, 0.5878f, 0.011f },
    };

    for (const auto& c : cases)
    {
        auto osc = makeOscillator (c.type);
        osc->setPhase (c.phase);
        EXPECT_NEAR (osc->getValue(), c.expected, c.tolerance) << "type " << c.type << " at phase " << c.phase;
        // Checked after reading the value, so it also shows that reading does not advance the
        // phase.
        EXPECT_DOUBLE_EQ (osc->getPhase(), c.phase) << "type " << c.type;
    }
}

TEST (LfoOscillators, PolynomialSineAndHalfCosineStayCloseToTheTrueCurves)
{
    double worstSine = 0.0, worstHalfCos = 0.0;
    // Below the lowest possible output of -1, so the first comparison passes.
    float previousHalfCos = -2.0f;

    LfoOscSin sine;
    LfoOscHalfCos halfCos;

    for (int i = 0; i < 4000; ++i)
    {
        const auto x = i / 4000.0;
        sine.setPhase (x);
        halfCos.setPhase (x);

        worstSine = std::max (worstSine, std::abs (sine.getValue() - std::sin (twoPi * x)));
        // The half cosine is a rising half of a cosine cycle: -cos (pi x).
        worstHalfCos = std::max (worstHalfCos, std::abs (halfCos.getValue() + std::cos (twoPi * 0.5 * x)));

        EXPECT_GE (halfCos.getValue(), previousHalfCos) << "the ramp must rise monotonically, phase " << x;
        previousHalfCos = halfCos.getValue();
    }

    EXPECT_LT (worstSine, 0.011);
    EXPECT_LT (worstHalfCos, 0.011);
}

TEST (LfoOscillators, TickAdvancesThePhaseByWholeBlocks)
{
    struct Case
    {
        float sampleRate;
        float period;
        double start;
        int samples;
        double expected;
    };

    // The phase grows by samples / (sample rate * period) and loses its whole part. 36000 / (48000
    // * 0.5) = 1.5 leaves 0.5, and 0.9 + 1000 / 2000 = 1.4 leaves 0.4.
    const Case cases[] = {
        { 1000.0f, 1.0f, 0.5, 1000, 0.5 },     // a whole cycle: the integer part goes
        { 48000.0f, 0.5f, 0.0, 6000, 0.25 },
        { 48000.0f, 0.5f, 0.0, 36000, 0.5 },   // one and a half cycles
        { 44100.0f, 1.0f, 0.3, 0, 0.3 },
        { 2.0f, 0.5f, 0.2, 5, 0.2 },          // five cycles in five samples
        { 1000.0f, 2.0f, 0.9, 1000, 0.4 },
    };

    for (int type = 0; type < numTypes; ++type)
    {
        if (type == 9)
            continue; // runs its base sine slower: checked on its own

        for (const auto& c : cases)
        {
            auto osc = makeOscillator (type);
            osc->setSampleRate (c.sampleRate);
            osc->setPeriod (c.period);
            osc->setPhase (c.start);
            osc->tick (c.samples);

            EXPECT_GE (osc->getPhase(), 0.0);
            EXPECT_LT (osc->getPhase(), 1.0);
            EXPECT_LT (circularDistance (osc->getPhase(), c.expected), 1e-9)
                << "type " << type << ", " << c.samples << " samples at " << c.sampleRate << " Hz, period " << c.period;
        }
    }
}

TEST (LfoOscillators, OneLongTickMatchesManyShortOnes)
{
    for (int type = 0; type < numTypes; ++type)
    {
        auto whole = makeOscillator (type);
        auto stepped = makeOscillator (type);

        for (auto* osc : { whole.get(), stepped.get() })
        {
            osc->setSampleRate (48000.0f);
            osc->setPeriod (0.37f);
        }

        // 12345 / 17760 is about 0.695 of a cycle. Type 9 can take part because both of its copies
        // are slowed alike.
        whole->tick (12345);

        for (int i = 0; i < 12345; ++i)
            stepped->tick (1);

        // Only phases are compared. White noise draws one number per tick, so its value depends on
        // how the samples are split up.
        EXPECT_LT (circularDistance (whole->getPhase(), stepped->getPhase()), 1e-9) << "type " << type;
    }
}

TEST (LfoOscillators, DefaultsAreOneSecondAt44100)
{
    for (int type = 0; type < numTypes; ++type)
    {
        if (type == 9)
            continue;

        auto osc = makeOscillator (type);
        // A quarter of 44100 is 11025 samples, which is 0.25 of a one-second cycle. Neither setter
        // is called, so the defaults alone decide the result.
        osc->tick (44100 / 4);
        EXPECT_NEAR (osc->getPhase(), 0.25, 1e-9) << "type " << type;
    }
}

TEST (LfoOscillators, BadRateOrPeriodFreezesInsteadOfProducingNaN)
{
    // NaN has its own entry because every ordered comparison with it is false, so a guard written
    // as period <= 0 would let it pass.
    const float periods[] = { 0.0f, -1.0f, std::nanf ("") };

    for (int type = 0; type < numTypes; ++type)
    {
        for (const auto period : periods)
        {
            auto osc = makeOscillator (type);
            osc->setPhase (0.3);
            osc->setPeriod (period);
            osc->tick (1000);

            EXPECT_TRUE (std::isfinite (osc->getValue())) << "type " << type << ", period " << period;
            // A NaN phase would stay NaN through all later ticks, so one bad period could silence
            // the oscillator for good.
            EXPECT_TRUE (std::isfinite (osc->getPhase())) << "type " << type << ", period " << period;
        }
    }
}

TEST (LfoOscillators, OnlyTheNPhaseOscillatorUsesVariations)
{
    for (int type = 0; type < numTypes; ++type)
    {
        auto osc = makeOscillator (type);

        // Includes the indices just outside the valid pair, which must answer false even for type
        // 9.
        for (int index = -1; index <= 2; ++index)
            EXPECT_EQ (osc->isUsingVariation (index), type == 9 && (index == 0 || index == 1))
                << "type " << type << ", variation " << index;
    }

    // Elsewhere a variation changes nothing. (The per-instance noise seeds differ, so the
    // noise types are left out; the chaotic sine is still plain within 600 samples.)
    for (int type = 0; type < numTypes; ++type)
    {
        if (type == 9 || (type >= 5 && type <= 7))
            continue;

        auto plain = makeOscillator (type);
        auto varied = makeOscillator (type);
        varied->setVariation (0, 1.0);
        varied->setVariation (1, 1.0);

        for (auto* osc : { plain.get(), varied.get() })
        {
            osc->setSampleRate (1000.0f);
            // At the default period of one second this reaches phase 0.6, still before the chaotic
            // sine's first excursion at about two thirds. Past that point two instances could
            // differ.
            osc->tick (600);
        }

        EXPECT_EQ (plain->getValue(), varied->getValue()) << "type " << type;
    }
}

TEST (LfoOscillators, NPhaseVariationsSetStepRateAndPhaseCount)
{
    struct Case
    {
        double variation0;
        double variation1;
        double startPhase;
        int samples;          // at 1000 Hz, period 1 s
        double expectedPhase; // the slowed base sine's phase
        double expectedX;     // base phase plus the jumps, where the sine is read
    };

    // The phase count is 2 + 6 * variation1, and the base sine runs that many times slower. With 8
    // phases, 1250 samples are 1.25 periods: the base is at 1.25 / 8 = 0.15625, one step has
    // passed, and its jump of 1/8 puts the reading at 0.28125.
    const Case cases[] = {
        { 0.0, 0.0, 0.0, 1250, 0.625, 0.125 },     // 2 phases: one jump of half a cycle
        { 0.0, 1.0, 0.0, 1250, 0.15625, 0.28125 }, // 8 phases: base runs 8 times slower
        { 0.0, 0.5, 0.0, 1250, 0.25, 0.45 },       // 5 phases
        { 0.5, 0.0, 0.0, 1280, 0.64, 0.64 },       // step rate 16: 20.48 steps, 0.48 past a cycle of two
        { 0.0, 0.0, 0.75, 0, 0.75, 0.25 },         // setPhase places the step position too
    };

    for (const auto& c : cases)
    {
        LfoOscNPhase osc;
        osc.setVariation (0, c.variation0);
        osc.setVariation (1, c.variation1);
        osc.setSampleRate (1000.0f);
        osc.setPeriod (1.0f);
        osc.setPhase (c.startPhase);
        osc.tick (c.samples);

        EXPECT_NEAR (osc.getPhase(), c.expectedPhase, 1e-9) << "variations " << c.variation0 << ", " << c.variation1;
        // The sine is the polynomial one, hence the same 0.011 as in the shape tests, while the
        // phase above must be accurate to 1e-9.
        EXPECT_NEAR (osc.getValue(), std::sin (twoPi * c.expectedX), 0.011)
            << "variations " << c.variation0 << ", " << c.variation1 << ", " << c.samples << " samples";
    }
}

TEST (LfoOscillators, ExponentApproximation)
{
    const float exact[] = { -8.0f, -1.0f, 0.0f, 1.0f, 4.0f, 8.0f };

    for (const auto x : exact)
        EXPECT_EQ (LfoOscMath::exp2Approx (x), std::exp2 (x)) << x;

    // Every power of two in the loop is above zero, so this start value suits the strictly rising
    // check.
    float previous = 0.0f;

    for (float x = -3.0f; x <= 3.0f; x += 0.01f)
    {
        const auto y = LfoOscMath::exp2Approx (x);
        EXPECT_NEAR (y / std::exp2 (x), 1.0f, 0.005f) << x;
        EXPECT_GT (y, previous) << x;
        previous = y;
    }

    // Far outside the float range it saturates instead of wrapping the exponent bits.
    EXPECT_EQ (LfoOscMath::exp2Approx (-200.0f), 0.0f);
    // 2^200 exceeds the float maximum near 2^128, and 2^-200 lies below the smallest denormal,
    // 2^-149.
    EXPECT_TRUE (std::isinf (LfoOscMath::exp2Approx (200.0f)));
}

TEST (LfoOscillators, WhiteNoiseFollowsTheGeneratorFromAClearedState)
{
    LfoOscNoiseWhite noise;
    // A new instance starts from its own seed. Clearing puts the state at 1, where the reference
    // sequence below begins.
    noise.clear();
    EXPECT_EQ (noise.getValue(), 0.0f);

    // One value per tick, whatever its length.
    const int lengths[] = { 1, 1000, 0, 7, 256, 1 };
    int state = 1;

    for (const auto n : lengths)
    {
        noise.tick (n);
        state = referenceNext (state);
        // States from 0 to 2^31 - 1 are divided by 2^30 and shifted to -1..1. The first state,
        // 1103527590, gives about 0.0277. The tick of length 0 must also draw a value.
        EXPECT_FLOAT_EQ (noise.getValue(), static_cast<float> (state) / 1073741824.0f - 1.0f) << "tick of " << n;
    }
}

TEST (LfoOscillators, WhiteNoiseIsUniformInRange)
{
    LfoOscNoiseWhite noise;
    double sum = 0.0, squares = 0.0;
    // Deliberately the wrong way round, so that the first values drawn replace both.
    float lowest = 1.0f, highest = -1.0f;
    constexpr int count = 100000;

    for (int i = 0; i < count; ++i)
    {
        noise.tick (32);
        const auto v = noise.getValue();
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
        sum += v;
        squares += v * v;
    }

    EXPECT_GE (lowest, -1.0f);
    // The upper end is allowed: a state close to 2^31 rounds up when converted to float and then
    // gives exactly 1.
    EXPECT_LE (highest, 1.0f);
    EXPECT_LT (lowest, -0.99f);
    EXPECT_GT (highest, 0.99f);
    // The seed depends on the instance, so the bounds must hold for any run. For 100000 draws the
    // mean has a standard error of about 0.0018, which leaves 0.01 ample room.
    EXPECT_NEAR (sum / count, 0.0, 0.01);
    EXPECT_NEAR (squares / count, 1.0 / 3.0, 0.01); // the variance of a uniform -1..1
}

TEST (LfoOscillators, GeneratorsAreSeededPerInstanceAndClearedToOne)
{
    for (int type : { 5, 6, 7 })
    {
        auto a = makeOscillator (type);
        auto b = makeOscillator (type);

        a->clear();
        b->clear();

        std::vector<float> first, second;

        for (int i = 0; i < 20; ++i)
        {
            // Ticks of 256 samples give the filtered types exactly one update per reading, so the
            // list holds 20 successive values.
            a->tick (256);
            b->tick (256);
            first.push_back (a->getValue());
            second.push_back (b->getValue());
        }

        EXPECT_EQ (first, second) << "cleared type " << type << " must repeat the same run";
        // Two silent oscillators would also agree with each other; this rules that out.
        EXPECT_NE (first, std::vector<float> (20, 0.0f)) << "type " << type;
    }

    // Fresh white and brown noise keep their own seeds.
    for (int type : { 5, 6 })
    {
        auto a = makeOscillator (type);
        auto b = makeOscillator (type);
        // No clear here, as it would put both generators into the same state and hide their seeds.
        a->tick (256);
        b->tick (256);
        EXPECT_NE (a->getValue(), b->getValue()) << "type " << type;
    }

    // The red noise is cleared on construction: two fresh ones agree.
    LfoOscNoiseRed freshA, freshB;
    // One tick of 2560 samples has to carry out ten updates, not just one.
    freshA.tick (256 * 10);
    freshB.tick (256 * 10);
    EXPECT_EQ (freshA.getValue(), freshB.getValue());
    EXPECT_NE (freshA.getValue(), 0.0f);
}

TEST (LfoOscillators, FilteredNoiseHoldsBetweenUpdates)
{
    for (int type : { 6, 7 })
    {
        auto osc = makeOscillator (type);
        osc->setSampleRate (48000.0f);
        osc->setPeriod (0.1f);
        osc->clear();

        osc->tick (255);
        EXPECT_EQ (osc->getValue(), 0.0f) << "type " << type << ": no update before 256 samples";
        // The phase moves with every tick even while the value is held.
        EXPECT_GT (osc->getPhase(), 0.0) << "type " << type;

        osc->tick (1);
        const auto afterFirst = osc->getValue();
        EXPECT_NE (afterFirst, 0.0f) << "type " << type;

        // Brings the counter to one sample short of the second update.
        osc->tick (255);
        EXPECT_EQ (osc->getValue(), afterFirst) << "type " << type;

        // Counter and updates carry across uneven ticks: 3 x 700 samples = 8 updates in all.
        auto steady = makeOscillator (type);
        auto uneven = makeOscillator (type);

        for (auto* o : { steady.get(), uneven.get() })
        {
            o->setSampleRate (48000.0f);
            o->setPeriod (0.1f);
            o->clear();
        }

        for (int i = 0; i < 8; ++i)
            steady->tick (256);

        // The ticks give 2, 3 and 3 updates, leaving 188, 120 and 52 samples in the counter.
        // Dropping the remainder at each tick would give only 6 updates and a different value.
        for (int i = 0; i < 3; ++i)
            uneven->tick (700);

        EXPECT_EQ (steady->getValue(), uneven->getValue()) << "type " << type;
    }
}

TEST (LfoOscillators, FilteredNoiseCutoffIsLimitedAndLevelFollowsBandwidth)
{
    constexpr float rate = 48000.0f;
    // There are 48000 / 256 = 187.5 updates per second, and 0.4375 of that is about 82 Hz, just
    // under half the update rate. The matching period is about 12.2 ms.
    const auto limitPeriod = 256.0f / (0.4375f * rate);

    const auto run = [] (int type, float period, int updates)
    {
        auto osc = makeOscillator (type);
        osc->setSampleRate (rate);
        osc->setPeriod (period);
        // Puts every run on the same random sequence, so two runs can differ only through the
        // period.
        osc->clear();

        std::vector<float> values;

        for (int i = 0; i < updates; ++i)
        {
            osc->tick (256);
            values.push_back (osc->getValue());
        }

        return values;
    };

    const auto rms = [] (const std::vector<float>& values)
    {
        // Summed in double, since 200000 squares in a float would lose precision.
        double squares = 0.0;

        for (auto v : values)
            squares += static_cast<double> (v) * v;

        return std::sqrt (squares / static_cast<double> (values.size()));
    };

    for (int type : { 6, 7 })
    {
        // Shorter periods than the limit all filter at the limit.
        EXPECT_EQ (run (type, limitPeriod * 0.5f, 64), run (type, limitPeriod * 0.1f, 64)) << "type " << type;
        // The cutoffs asked for lie far apart, yet the limit makes them one and the same filter,
        // so the runs must agree exactly.
        EXPECT_EQ (run (type, limitPeriod * 0.5f, 64), run (type, 1e-6f, 64)) << "type " << type;
        EXPECT_NE (run (type, limitPeriod, 64), run (type, limitPeriod * 4.0f, 64)) << "type " << type;

        // The scale makes up for the narrower band: the level barely moves with the period.
        const auto oneSecond = rms (run (type, 1.0f, 200000));
        const auto fourSeconds = rms (run (type, 4.0f, 200000));
        EXPECT_GT (oneSecond, 0.2) << "type " << type;
        EXPECT_NEAR (fourSeconds / oneSecond, 1.0, 0.3) << "type " << type;
    }
}

TEST (LfoOscillators, RedNoiseIsSmootherThanBrown)
{
    // Relative roughness: mean squared step between updates over the mean square.
    const auto roughness = [] (LfoOscInterface& osc)
    {
        osc.setSampleRate (48000.0f);
        osc.setPeriod (0.5f);
        osc.clear();

        double steps = 0.0, squares = 0.0;
        // Matches the zero output after clear, so the first step is a real one.
        float previous = 0.0f;

        for (int i = 0; i < 100000; ++i)
        {
            osc.tick (256);
            const auto v = osc.getValue();
            steps += static_cast<double> (v - previous) * (v - previous);
            squares += static_cast<double> (v) * v;
            previous = v;
        }

        // Dividing by the mean square cancels the overall level, so the two types can be compared
        // whatever their gain. A silent oscillator would give 0 / 0, and the NaN would fail the
        // checks below.
        return steps / squares;
    };

    LfoOscNoiseBrown brown;
    LfoOscNoiseRed red;
    const auto brownRoughness = roughness (brown);
    const auto redRoughness = roughness (red);

    EXPECT_GT (brownRoughness, 0.0);
    EXPECT_LT (redRoughness, 0.5 * brownRoughness);
}

TEST (LfoOscillators, ChaoticSineIsPlainForTwoThirdsOfAPeriod)
{
    // Runs once on a new oscillator and once on one cleared after five periods, since clear must
    // also end an excursion in progress and restart the wait.
    const std::function<void (LfoOscChaosin&)> starts[] = {
        [] (LfoOscChaosin&) {},
        [] (LfoOscChaosin& osc)
        {
            osc.tick (5000); // well into excursions, then cleared
            osc.clear();
        },
    };

    for (const auto& start : starts)
    {
        LfoOscChaosin osc;
        osc.setSampleRate (1000.0f);
        osc.setPeriod (1.0f);
        start (osc);

        LfoOscSin reference;

        // Wait length: 667 samples at 1000 Hz and 1 s.
        for (int i = 0; i < 666; ++i)
        {
            osc.tick (1);
            // The reference takes over the oscillator's own phase, so timing differences drop out
            // and only an excursion can separate the two.
            reference.setPhase (osc.getPhase());
            // Forming offset + 1 + phase rounds the phase a little; any excursion moves it far more.
            ASSERT_NEAR (osc.getValue(), reference.getValue(), 1e-6f) << "sample " << i;
        }
    }
}

TEST (LfoOscillators, ChaoticSineWandersButStaysInRange)
{
    LfoOscChaosin osc;
    osc.setSampleRate (1000.0f);
    osc.setPeriod (0.2f);

    LfoOscSin reference;
    int disturbed = 0;

    for (int i = 0; i < 20000; ++i)
    {
        // Ticks of 1, 2 and 3 samples in turn make excursions start and end inside a tick as well
        // as on its edge. About 40000 samples pass, some 200 periods.
        osc.tick (i % 3 + 1);
        const auto v = osc.getValue();
        ASSERT_GE (v, -1.0f);
        ASSERT_LE (v, 1.0f);

        reference.setPhase (osc.getPhase());

        // 1e-3 is well above the rounding difference of the plain sine, so only real excursions
        // are counted.
        if (std::abs (v - reference.getValue()) > 1e-3f)
            ++disturbed;
    }

    EXPECT_GT (disturbed, 100);
    // Some ticks must stay plain, at the latest those in the first wait; a count of 20000 would
    // mean the sine is disturbed all the time.
    EXPECT_LT (disturbed, 20000);
}

TEST (LfoOscillators, AudioThreadOperationsDoNotAllocate)
{
    std::array<std::unique_ptr<LfoOscInterface>, numTypes> oscillators;

    for (int type = 0; type < numTypes; ++type)
        oscillators[static_cast<size_t> (type)] = makeOscillator (type);

    float sink = 0.0f;
    // Created after the oscillators, because make_unique allocates each of them.
    korvane::test::AllocationCounter counter;

    for (auto& osc : oscillators)
    {
        osc->setSampleRate (48000.0f);
        osc->setPeriod (0.25f);
        osc->setVariation (0, 0.3);
        osc->setVariation (1, 0.6);
        osc->setPhase (0.1);

        // 128000 samples are more than ten periods and 500 noise updates, so wraps, filter updates
        // and excursions all happen while allocations are counted.
        for (int i = 0; i < 2000; ++i)
        {
            osc->tick (64);
            sink += osc->getValue() + static_cast<float> (osc->getPhase());
        }

        osc->clear();
    }

    EXPECT_EQ (counter.allocations(), 0u);
    // Using the sum keeps the loop's results needed and would also reveal a NaN from any of the
    // types.
    EXPECT_TRUE (std::isfinite (sink));
}

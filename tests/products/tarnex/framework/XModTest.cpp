/*
 * Runs modulated destinations in a test block against a parameter state and checks combining, LFO,
 * envelope, registration and threads. A test changes host parameters with set, then calls run so
 * that the block's passes pick up the changes and move the ramps; notes start and end between
 * passes. Results land in lastValues in the order in which the destinations were added. Times are
 * given in beats, and a beat is 0.5 s or 24000 samples unless a test changes the tempo.
 */
#include "products/tarnex/TarnexTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Tarnex;

namespace
{

using korvane::XAdsr;
using korvane::ohm::mppi::TimeUnit;
using tarnex::test::setPlain;

struct TarnexXMod : ::testing::Test
{
    // The layout and the block both use unit, and the block uses processor.state, so this order of
    // declaration has to stay.
    TimeUnit unit;
    korvane::test::TestProcessor processor { tarnex::test::makeDestinationLayout (unit, { "Dest", "Other" }) };
    tarnex::test::XModTestBlock block { processor.state, unit, 48000.0f };

    // A change takes time to reach its target, so a test must run enough passes: run (4) covers
    // 128 samples.
    void run (int passes, int samples = 32)
    {
        for (int i = 0; i < passes; ++i)
            block.processQueuedParameters (samples);
    }

    void set (const juce::String& id, float value) { setPlain (processor.state, id, value); }
};

TEST_F (TarnexXMod, CombineRulesKeepTheOutputInsideTheHostRange)
{
    struct Case
    {
        korvane::XModParameterType type;
        int numerator, denominator;
        float base, sum, expected;
    };

    // The sum is scaled by the depth, numerator / denominator, and the result is clamped to 0 to
    // 100. Additive: 50 - 2 x 50 = -50 gives 0. Exponential is base x 2^(sum x depth): 40 x 2^-1 =
    // 20. Multiplicative is base x (1 + sum x depth): 40 x 1.5 = 60.
    const Case cases[] = {
        { korvane::additiveModulation, 1, 1, 50.0f, 0.5f, 50.5f },
        { korvane::additiveModulation, 100, 1, 50.0f, 1.0f, 100.0f },
        { korvane::additiveModulation, 100, 2, 50.0f, -2.0f, 0.0f },
        { korvane::exponentialModulation, 1, 1, 30.0f, 1.0f, 60.0f },
        { korvane::exponentialModulation, 1, 2, 40.0f, -2.0f, 20.0f },
        { korvane::exponentialModulation, 4, 1, 50.0f, 1.0f, 100.0f },
        { korvane::multiplicativeModulation, 1, 1, 50.0f, -1.0f, 0.0f },
        { korvane::multiplicativeModulation, 1, 1, 80.0f, 1.0f, 100.0f },
        { korvane::multiplicativeModulation, 1, 4, 40.0f, 2.0f, 60.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.type << " " << c.base << " " << c.sum);
        Tarn_XModParameter destination (&unit, c.numerator, c.denominator, c.type);
        destination.bindHostParameter (processor.state.getParameter ("Dest"));
        EXPECT_FLOAT_EQ (destination.getDepth(), static_cast<float> (c.numerator) / static_cast<float> (c.denominator));
        EXPECT_FLOAT_EQ (destination.combine (c.base, c.sum), c.expected);
    }
}

TEST_F (TarnexXMod, MultiplyDownToZeroLandsOnARangeStartAboveZero)
{
    TimeUnit rangedUnit;
    korvane::test::TestProcessor ranged { tarnex::test::makeDestinationLayout (rangedUnit, { "Dest" }, 10.0f, 100.0f, 50.0f) };
    Tarn_XModParameter destination (&rangedUnit, 1, 1, korvane::multiplicativeModulation);
    destination.bindHostParameter (ranged.state.getParameter ("Dest"));
    // 50 x (1 - 1) is 0, which lies below this range, so the clamp lifts it to 10.
    EXPECT_FLOAT_EQ (destination.combine (50.0f, -1.0f), 10.0f);
}

TEST_F (TarnexXMod, WithoutModulationTheOutputIsTheRampedBaseExactly)
{
    block.addDestination ("Dest");
    run (2);
    EXPECT_FLOAT_EQ (block.lastValues[0], 50.0f);

    set ("Dest", 30.0f);
    run (4);
    // Compared exactly: with nothing modulating, the output must equal the ramp's target. The last
    // check leaves room for the trip of 30 through the normalised host value.
    EXPECT_EQ (block.lastValues[0], block.owned[0]->getTarget());
    EXPECT_EQ (block.owned[0]->getOutput(), block.owned[0]->getTarget());
    EXPECT_NEAR (block.lastValues[0], 30.0f, 1e-4f);
}

TEST_F (TarnexXMod, RegistrationListsEachDestinationThenItsFourteenSubParameters)
{
    auto& dest = block.addDestination ("Dest");
    auto& missing = block.addDestination ("Unknown");

    EXPECT_EQ (block.getXModParameters(), (std::vector<korvane::XModParameter*> { &dest, &missing }));
    // Each destination brings itself and 14 sub-parameters, so the second one starts at index 15
    // although its ID is unknown.
    ASSERT_EQ (block.getParameters().size(), 30u);
    EXPECT_EQ (block.getParameters()[0], &dest);
    ASSERT_EQ (dest.getSubParameters().size(), 14u);

    const juce::StringArray suffixes { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn",
                                       "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };

    for (int i = 0; i < 14; ++i)
    {
        SCOPED_TRACE (suffixes[i]);
        EXPECT_EQ (block.getParameters()[static_cast<size_t> (i + 1)], dest.getSubParameters()[static_cast<size_t> (i)]);
        EXPECT_EQ (dest.getSubParameters()[static_cast<size_t> (i)]->getParameterId(), "Dest" + suffixes[i]);
    }

    // An ID the state does not know: no host parameter, but both lists hold it.
    EXPECT_FALSE (missing.isAttached());
    EXPECT_EQ (block.getParameters()[15], &missing);
}

TEST_F (TarnexXMod, ResyncAtOrAboveNinetyNineHundredthsRunsFree)
{
    auto& dest = block.addDestination ("Dest");
    set ("DestLfoDepth", 0.5f);
    run (2);

    struct Case
    {
        float resync;
        bool freeRunning;
    };

    for (const auto& c : { Case { 0.99f, true }, Case { 1.0f, true }, Case { 0.98f, false }, Case { 0.0f, false } })
    {
        SCOPED_TRACE (c.resync);
        set ("DestLfoResync", c.resync);
        run (8);
        EXPECT_EQ (dest.getLfo().isFreeRunning(), c.freeRunning);

        // These 20000 samples move the phase along before the note. A free-running LFO must keep
        // that phase across the note; otherwise the note sets it to the resync value itself, for
        // example 0.98.
        run (20, 1000);
        const double before = dest.getLfo().getOscillator().getOscillator().getPhase();
        block.startNote (60, 1.0f);
        const double after = dest.getLfo().getOscillator().getOscillator().getPhase();

        if (c.freeRunning)
            EXPECT_EQ (after, before);
        else
            EXPECT_NEAR (after, c.resync, 1e-6);
    }
}

// Half a sample of fade, 1/48000 beat, counts as none and starts at gain 1. A fade of one beat
// starts at 0.001, not at 0.
TEST_F (TarnexXMod, FadeInShorterThanASampleStartsAtFullGain)
{
    auto& dest = block.addDestination ("Dest");

    struct Case
    {
        float beats;
        double gain;
    };

    // At 120 beats per minute and 48 kHz one sample is 1/24000 beat.
    for (const auto& c : { Case { 0.0f, 1.0 }, Case { 1.0f / 48000.0f, 1.0 }, Case { 1.0f, 0.001 } })
    {
        SCOPED_TRACE (c.beats);
        set ("DestLfoFadeIn", c.beats);
        run (8);
        block.startNote (60, 1.0f);
        EXPECT_NEAR (dest.getLfo().getFadeGain(), c.gain, 1e-9);
    }
}

TEST_F (TarnexXMod, RaisingTheAmountRestartsTheLfoAndSilencingItReturnsToTheBase)
{
    auto& dest = block.addDestination ("Dest");
    set ("DestLfoShape", 2.0f);   // Ramp Up: -1 at phase 0
    run (2);
    block.startNote (60, 1.0f);
    run (30, 500);

    set ("DestLfoDepth", 0.5f);
    // 15000 samples have gone by with the amount at 0. A single sample after raising it must find
    // the phase still near 0, which shows the restart.
    run (1, 1);
    EXPECT_LT (dest.getLfo().getOscillator().getOscillator().getPhase(), 0.001);
    EXPECT_NE (dest.getOutput(), 50.0f);

    set ("DestLfoDepth", 0.0f);
    run (8);
    EXPECT_EQ (dest.getOutput(), 50.0f);
    EXPECT_EQ (block.lastValues[0], 50.0f);
}

TEST_F (TarnexXMod, SixHostShapesChooseTheirOscillators)
{
    auto& dest = block.addDestination ("Dest");

    struct Case
    {
        int position;
        int kind;
        float polarity;
    };

    const Case cases[] = { { 0, 0, 1.0f }, { 1, 1, 1.0f }, { 2, 3, 1.0f }, { 3, 3, -1.0f }, { 4, 2, 1.0f }, { 5, 10, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        set ("DestLfoShape", static_cast<float> (c.position));
        block.updateParameters (32);
        EXPECT_EQ (dest.getLfo().getOscillator().getType(), c.kind);
        EXPECT_EQ (dest.getLfo().getPolarity(), c.polarity);
    }

    // A position beyond the six falls back to a sine.
    EXPECT_EQ (Tarn_XModParameter::shapeForPosition (9), korvane::ohm::dsp::Lfo::sine);
}

TEST (TarnexXModShapes, TenShapeDestinationsPlayTheShapeTheyName)
{
    // A destination made by the framework generator, as the delay times are.
    TimeUnit unit;
    korvane::XModProcessorParameterGenerator generator (&unit, {});
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    auto parameters = generator.createFloatParameter ("Delay", "Delay", { 0.0f, 1.0f }, 0.5f, {}, nullptr, nullptr);
    layout.add (parameters.begin(), parameters.end());
    korvane::test::TestProcessor processor { std::move (layout) };
    tarnex::test::XModTestBlock block { processor.state, unit, 48000.0f };
    auto& dest = block.addDestination ("Delay");

    struct Case
    {
        const char* name;
        int kind;
        float polarity;
    };

    const Case cases[] = { { "Square", 2, 1.0f }, { "Ramp Down", 3, -1.0f }, { "Cos Up", 4, 1.0f },
                           { "Random", 10, 1.0f }, { "Brown Noise", 6, 1.0f }, { "Red Noise", 7, 1.0f },
                           { "Sine", 0, 1.0f } };

    auto* shape = processor.state.getParameter ("DelayLfoShape");

    // Sets the shape by name, so the check ties the displayed text to the oscillator, whatever
    // position the name has in this list.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        shape->setValueNotifyingHost (shape->getValueForText (c.name));
        ASSERT_EQ (shape->getCurrentValueAsText(), c.name);
        block.updateParameters (32);
        EXPECT_EQ (dest.getLfo().getOscillator().getType(), c.kind);
        EXPECT_EQ (dest.getLfo().getPolarity(), c.polarity);
    }
}

TEST_F (TarnexXMod, ReleaseLeavesIdleAndReleasingEnvelopesAloneAndEndsSilentSlopes)
{
    auto& dest = block.addDestination ("Dest");
    auto& envelope = dest.getEnvelope();
    set ("DestEnvAmp", 1.0f);
    // 256 beats are 128 s at 120 beats per minute, far longer than the passes below, so neither
    // slope nor release can run out by itself.
    set ("DestEnvSusTime", 256.0f);
    set ("DestEnvRelease", 256.0f);
    run (8);

    block.releaseNote();
    EXPECT_EQ (envelope.getStage(), XAdsr::idle);

    // Slope start 0: the slope sits at level 0 and a release ends it at once.
    block.startNote (60, 1.0f);
    run (4);
    ASSERT_EQ (envelope.getStage(), XAdsr::slope);
    block.releaseNote();
    EXPECT_EQ (envelope.getStage(), XAdsr::idle);

    // A slope start of 1 gives the release a level to come down from, so this time it lasts.
    set ("DestEnvSusLvl", 1.0f);
    run (4);
    block.startNote (60, 1.0f);
    run (4);
    block.releaseNote();
    ASSERT_EQ (envelope.getStage(), XAdsr::release);
    run (10);
    const int left = envelope.getSamplesLeft();
    // A second release must not start the running one again, so the samples left stay the same.
    block.releaseNote();
    EXPECT_EQ (envelope.getStage(), XAdsr::release);
    EXPECT_EQ (envelope.getSamplesLeft(), left);
}

TEST_F (TarnexXMod, TempoChangeReconvertsBeatValuedTimes)
{
    auto& dest = block.addDestination ("Dest");
    set ("DestLfoRate", 1.0f);
    set ("DestEnvAttack", 1.0f);
    run (8);
    EXPECT_FLOAT_EQ (dest.getLfo().getOscillator().getPeriod(), 0.5f);
    EXPECT_FLOAT_EQ (dest.getEnvelope().getAttackTime(), 0.5f);

    // Unsynced the tempo would stay at 120, so sync has to come on first. No pass runs before the
    // checks: the tempo change alone must reconvert the times, one beat going from 0.5 s to 1 s.
    unit.setSync (true);
    unit.setTempo (60.0);
    EXPECT_FLOAT_EQ (dest.getLfo().getOscillator().getPeriod(), 1.0f);
    EXPECT_FLOAT_EQ (dest.getEnvelope().getAttackTime(), 1.0f);
}

// A host change racing with the pass that ends a ramp, replayed in order: the new target
// reaches the ramp after that pass's step, and the pass then clears the change mark.
struct LateChangeProbe final : korvane::XModParameter
{
    using korvane::XModParameter::XModParameter;
    void setTargetBehindTheMark (float value) { ramp.setTarget (value); }
};

TEST_F (TarnexXMod, AChangeWhoseMarkTheEndingRampClearedStillRampsAllTheWay)
{
    LateChangeProbe probe (&unit, 1, 1, korvane::additiveModulation);
    float last = 0.0f;
    block.initialiseXModParameter (probe, [&last] (float value) { last = value; }, "Dest");
    run (4);
    ASSERT_FLOAT_EQ (last, 50.0f);

    probe.setTargetBehindTheMark (80.0f);
    // Queues the parameter with no change mark set. The pass has to look at the ramp itself; going
    // by the mark alone, it would take the parameter for finished and last would stop short of 80.
    probe.requestRampQueue();
    run (10);

    EXPECT_FLOAT_EQ (last, 80.0f);
}

TEST_F (TarnexXMod, DestinationChangesFromAThirdThreadWhileTheAudioThreadDrainsLoseNothing)
{
    block.addDestination ("Dest");
    block.addDestination ("Other");

    std::atomic<bool> running { true }, messageThreadDone { false };
    std::atomic<int> passes { 0 };

    std::thread audio ([&]
    {
        while (running.load())
        {
            block.processQueuedParameters (16);
            ++passes;
        }
    });

    // Waits for a finished pass, so the writers start against a thread that is already draining.
    while (passes.load() == 0)
        std::this_thread::yield();

    std::thread host ([&]
    {
        // Runs for at least 2001 rounds and on until the other writer is done, so writes to Dest
        // continue past the last write to Other. The amount steps through 0, 0.25 and 0.5, which
        // keeps switching the modulation off and on.
        for (int i = 0; i <= 2000 || ! messageThreadDone.load(); ++i)
        {
            set ("Dest", static_cast<float> (i % 100));
            set ("DestLfoDepth", static_cast<float> (i % 3) / 4.0f);
        }

        set ("Dest", 12.0f);
        // The amount must end at 0, or the output would swing around 12 instead of resting on it.
        set ("DestLfoDepth", 0.0f);
    });

    for (int i = 0; i < 500; ++i)
        set ("Other", static_cast<float> (i % 100));

    set ("Other", 77.0f);
    messageThreadDone = true;
    host.join();

    // Taken after both writers have finished. Eight further passes of 16 samples, at least seven
    // of them started after the last write, let the ramps arrive.
    const int after = passes.load();

    while (passes.load() < after + 8)
        std::this_thread::yield();

    running = false;
    // Joined before lastValues is read, so no pass can overlap the checks. Leaving the test with a
    // std::thread still joinable would end the program, so the checks come after the joins.
    audio.join();

    EXPECT_FLOAT_EQ (block.lastValues[0], 12.0f);
    EXPECT_FLOAT_EQ (block.lastValues[1], 77.0f);
}

} // namespace

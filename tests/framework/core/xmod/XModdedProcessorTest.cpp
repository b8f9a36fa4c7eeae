/*
 * Tests how a modulation stage registers its destinations, drives their LFOs and envelopes, and
 * takes parameter changes from the host. A value written to the processor's state reaches the
 * modulators while the stage processes its queued parameters, so the tests write, run a counted
 * number of 32-sample passes and compare the numbers reached. Notes, clears and wakes are called
 * on the stage and checked on its destinations. The last test has two stages share one state and
 * one macro manager, as voices do.
 */
#include "XModTestRig.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

constexpr int pass = 32;

using Stage = XModTestStage<AudioProcessorBase, XModParameter>;

class XModdedProcessorTest : public ::testing::Test
{
protected:
    // Gives both destinations the same values, so a test can expect one result of both. The two
    // passes at the end let them take effect: the ramp test counts on the LFO depth having reached
    // 0.5 before it writes a new one.
    void SetUp() override
    {
        for (const auto* id : { "Cutoff", "Pan" })
        {
            const juce::String prefix (id);
            setPlainValue (processor.state, prefix + "EnvAttack", 1.0f);
            setPlainValue (processor.state, prefix + "EnvRelease", 1.0f);
            setPlainValue (processor.state, prefix + "EnvAmp", 1.0f);
            setPlainValue (processor.state, prefix + "LfoDepth", 0.5f);

            stage.addDestination (prefix, std::make_unique<XModParameter> (unit, 10, additiveModulation, XModParameter::Shapes()));
        }

        runPasses (2);
    }

    void runPasses (int count) { for (int i = 0; i < count; ++i) stage.processQueuedParameters (pass); }

    ohm::mppi::TimeUnit unit;
    TestProcessor processor { makeXModLayout (unit, { "Cutoff", "Pan" }) };
    Stage stage { processor.state, unit, 48000.0f };
};

TEST_F (XModdedProcessorTest, RegistersDestinationsAndTheirSubParametersAndListensToTheTempo)
{
    ASSERT_EQ (stage.getXModParameters().size(), 2u);
    EXPECT_EQ (stage.getXModParameters()[0], stage.destinations[0].get());
    EXPECT_EQ (stage.getXModParameters()[1], stage.destinations[1].get());

    // Each destination followed by the courier of its LFO's and envelope's sub-parameters.
    const auto& all = stage.getParameters();
    ASSERT_EQ (all.size(), 4u);
    EXPECT_EQ (all[0], stage.destinations[0].get());
    EXPECT_EQ (all[1], &stage.destinations[0]->getSubParameterCourier());
    EXPECT_EQ (&stage.destinations[0]->getLfo().getSubParameterCourier(), all[1]);
    EXPECT_EQ (&stage.destinations[0]->getEnvelope().getSubParameterCourier(), all[1]);
    EXPECT_EQ (all[2], stage.destinations[1].get());
    EXPECT_EQ (stage.destinations[0]->getNumSubParameters(), 14);

    // A tempo change reaches the stage: both attacks are re-converted.
    unit.tempo = 60.0;
    // No pass runs between this call and the check, so the conversion must happen within the call.
    // An attack of 1.0 is one second at tempo 60, against the 24000 samples, half a second, that
    // the waking test counts on.
    unit.notifyTempoChanged();
    for (auto& destination : stage.destinations)
        EXPECT_FLOAT_EQ (destination->getEnvelope().getAttackTime(), 1.0f);
}

TEST_F (XModdedProcessorTest, NoteStartsAndReleasesReachEveryDestination)
{
    struct Step { const char* action; int passesAfter; XAdsr::Stage expected; bool lfoTriggered; };
    // The rows form one run, each starting from the state the previous one left, so their order
    // matters.
    const Step steps[] {
        { "release", 0,  XAdsr::idle,    false },   // an idle envelope ignores a release
        { "start",   10, XAdsr::attack,  true  },
        { "release", 5,  XAdsr::release, true  },   // the LFO is not touched by a release
        { "release", 0,  XAdsr::release, true  },   // nor is an envelope already releasing
        { "start",   0,  XAdsr::attack,  true  },
        { "clear",   0,  XAdsr::attack,  false },
        { "wake",    0,  XAdsr::attack,  true  },
    };

    for (const auto& step : steps)
    {
        std::vector<int> samplesLeft;
        for (auto& destination : stage.destinations)
            samplesLeft.push_back (destination->getEnvelope().getSamplesLeft());

        const juce::String action (step.action);

        if (action == "start")        stage.startNote (48, 1.0f);
        else if (action == "release") stage.releaseNote();
        else if (action == "clear")   stage.clearModulatorTriggers();
        else                          stage.wakeModulators();

        for (size_t i = 0; i < stage.destinations.size(); ++i)
        {
            const auto& destination = *stage.destinations[i];
            EXPECT_EQ (destination.getEnvelope().getStage(), step.expected) << step.action << " destination " << i;
            EXPECT_EQ (destination.getLfo().isTriggered(), step.lfoTriggered) << step.action << " destination " << i;

            // Picks out the second release. The first row is left out because its envelope stays
            // idle, and the release after the start because it runs five passes afterwards.
            if (step.expected == XAdsr::release && action == "release" && step.passesAfter == 0)
            {
                EXPECT_EQ (destination.getEnvelope().getSamplesLeft(), samplesLeft[i]) << "a second release restarted it";
            }
        }

        runPasses (step.passesAfter);
    }
}

TEST_F (XModdedProcessorTest, WakingResumesTheModulatorsWhereTheyStopped)
{
    stage.startNote (48, 1.0f);
    runPasses (20);

    stage.clearModulatorTriggers();
    runPasses (20);

    const auto& envelope = stage.destinations[0]->getEnvelope();
    const double level = envelope.getLevel();

    stage.wakeModulators();
    EXPECT_TRUE (envelope.isTriggered());
    EXPECT_EQ (envelope.getStage(), XAdsr::attack);
    EXPECT_DOUBLE_EQ (envelope.getLevel(), level);

    runPasses (1);
    // The attack takes 24000 samples from 0 to 1, so one pass adds 32 / 24000, about 0.00133: the
    // envelope goes on from the kept level at its old slope.
    EXPECT_NEAR (envelope.getLevel(), level + pass / 24000.0, 1.0e-9);
    EXPECT_TRUE (stage.destinations[0]->isQueued());
}

TEST_F (XModdedProcessorTest, ARunningSubParameterRampStepsOncePerPassWhileAnotherChanges)
{
    // 48 kHz: four ramp steps, the first two in the pass that takes the change.
    const auto& rate = stage.destinations[0]->getLfo().getSubParameter (XLfo::rateIndex);
    // The rate's remaining steps read 2, 1 and 0 after successive passes and then stay at 0. The
    // depth change one pass later has its own count: going from 0.5 to 0.75 in four steps, it
    // stands at 0.625 after its first two.
    setPlainValue (processor.state, "CutoffLfoRate", 8.0f);
    runPasses (1);
    ASSERT_EQ (rate.remaining, 2);

    setPlainValue (processor.state, "CutoffLfoDepth", 0.75f);
    runPasses (1);
    EXPECT_EQ (rate.remaining, 1);
    EXPECT_NEAR (stage.destinations[0]->getLfo().getAmount(), 0.625f, 1.0e-6f) << "the depth takes its first two steps";

    runPasses (2);
    EXPECT_EQ (rate.remaining, 0);
    EXPECT_EQ (rate.current, rate.target.load());
    EXPECT_NEAR (stage.destinations[0]->getLfo().getAmount(), 0.75f, 1.0e-6f);
}

TEST (XModdedProcessorVoices, ShareOneHostListenerPerSubParameterWithOffsetsPerVoice)
{
    ohm::mppi::TimeUnit unit;
    TestProcessor processor { makeXModLayout (unit, { "Cutoff" }) };
    MacroManager macros (processor.state);
    // Declared last, so the voices go before the macro manager, the state and the unit they were
    // built with.
    std::vector<std::unique_ptr<Stage>> voices;

    for (int v = 0; v < 2; ++v)
    {
        voices.push_back (std::make_unique<Stage> (processor.state, unit, 48000.0f, &macros));
        voices.back()->addDestination ("Cutoff", std::make_unique<XModParameter> (unit, 10, additiveModulation, XModParameter::Shapes()));
    }

    const auto runPasses = [&voices]
    {
        // Eight passes are more than enough for a four-step ramp. A voice that was reset stays in
        // the vector as null, which keeps voice 1 at index 1, and is skipped.
        for (int i = 0; i < 8; ++i)
            for (auto& voice : voices)
                if (voice != nullptr)
                    voice->processQueuedParameters (pass);
    };
    const auto depthOf = [&voices] (size_t v) { return voices[v]->destinations[0]->getLfo().getAmount(); };

    auto* link = macros.getSubParameterLinks().find ("CutoffLfoDepth");
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->size(), 2u);
    EXPECT_EQ (link->getSubParameterIndex(), XLfo::depthIndex);

    setPlainValue (processor.state, "CutoffLfoDepth", 0.25f);
    runPasses();
    EXPECT_FLOAT_EQ (depthOf (0), 0.25f);
    EXPECT_FLOAT_EQ (depthOf (1), 0.25f);

    // A macro offset (normalised) moves voice 1's depth only.
    auto& host = link->getHostParameter();
    // The first argument picks the voice. The offset is added to the host's normalised value, and
    // the sum is clamped to 0 to 1 before it is converted to the depth's range.
    link->applyMacroOffset (1, 0.5f);
    runPasses();
    EXPECT_FLOAT_EQ (depthOf (0), 0.25f);
    EXPECT_FLOAT_EQ (depthOf (1), host.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host.getValue() + 0.5f)));

    // A voice that goes away stops being reached; the other still follows the host.
    voices[0].reset();
    // The offset of voice 1 outlives the host change: 0 plus 0.5 gives the depth halfway up the
    // normalised range.
    setPlainValue (processor.state, "CutoffLfoDepth", 0.0f);
    runPasses();
    EXPECT_FLOAT_EQ (depthOf (1), host.convertFrom0to1 (0.5f));
}

} // namespace
} // namespace korvane::test

/*
 * Checks the modulation stage against recording targets: amounts and curves for velocity,
 * aftertouch and control wheel, the pitch bend glide, and the depths sent to the macros. Amounts
 * are parameters and take effect when blocks are processed, whereas a control setter delivers at
 * once. The bend glide is separate from both and moves only through advanceBend. Most tests use
 * one voice; the last uses four to show that control values stay within their own voice.
 */
#include "ModulationStagesRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using dunmoor_test::StagesRig;
using D = Dunmoor::Stages::ModulationDestination;
using S = Dunmoor::Stages::ModulationSource;

// One row of the table below. Velocity is squared everywhere except for the LFO rate, while
// aftertouch and control wheel are squared only for the filter frequency. The control wheel has no
// row for gain, LFO rate or oscillator 2 fine tune. A new amount parameter needs a row here to be
// covered.
struct Route
{
    const char* amountId;
    S source;
    D destination;
    bool squared;
};

// Every amount parameter, its control, its destination and its curve.
const Route routes[] = {
    { "VelDestAmountFilterFreq",      S::velocity,     D::filterFreq,     true },
    { "VelDestAmountGain",            S::velocity,     D::gain,           true },
    { "VelDestAmountLfoRate",         S::velocity,     D::lfoRate,        false },
    { "VelDestAmountOscsMixerLevel",  S::velocity,     D::oscsMixerLevel, true },
    { "VelDestAmountOsc2FineTune",    S::velocity,     D::osc2FineTune,   true },
    { "VelDestAmountSubFm",           S::velocity,     D::subFm,          true },
    { "VelDestAmountNoise",           S::velocity,     D::noise,          true },
    { "VelDestAmountOsc1ModLfo",      S::velocity,     D::osc1ModLfo,     true },
    { "VelDestAmountOsc1ModPwm",      S::velocity,     D::osc1ModPwm,     true },
    { "VelDestAmountOsc2ModLfo",      S::velocity,     D::osc2ModLfo,     true },
    { "VelDestAmountOsc2ModPwm",      S::velocity,     D::osc2ModPwm,     true },
    { "AftDestAmountFilterFreq",      S::aftertouch,   D::filterFreq,     true },
    { "AftDestAmountGain",            S::aftertouch,   D::gain,           false },
    { "AftDestAmountLfoRate",         S::aftertouch,   D::lfoRate,        false },
    { "AftDestAmountOscsMixerLevel",  S::aftertouch,   D::oscsMixerLevel, false },
    { "AftDestAmountOsc2FineTune",    S::aftertouch,   D::osc2FineTune,   false },
    { "AftDestAmountSubFm",           S::aftertouch,   D::subFm,          false },
    { "AftDestAmountNoise",           S::aftertouch,   D::noise,          false },
    { "AftDestAmountOsc1ModLfo",      S::aftertouch,   D::osc1ModLfo,     false },
    { "AftDestAmountOsc1ModPwm",      S::aftertouch,   D::osc1ModPwm,     false },
    { "AftDestAmountOsc2ModLfo",      S::aftertouch,   D::osc2ModLfo,     false },
    { "AftDestAmountOsc2ModPwm",      S::aftertouch,   D::osc2ModPwm,     false },
    { "CtrlDestAmountFilterFreq",     S::controlWheel, D::filterFreq,     true },
    { "CtrlDestAmountOscsMixerLevel", S::controlWheel, D::oscsMixerLevel, false },
    { "CtrlDestAmountSubFm",          S::controlWheel, D::subFm,          false },
    { "CtrlDestAmountNoise",          S::controlWheel, D::noise,          false },
    { "CtrlDestAmountOsc1ModLfo",     S::controlWheel, D::osc1ModLfo,     false },
    { "CtrlDestAmountOsc1ModPwm",     S::controlWheel, D::osc1ModPwm,     false },
    { "CtrlDestAmountOsc2ModLfo",     S::controlWheel, D::osc2ModLfo,     false },
    { "CtrlDestAmountOsc2ModPwm",     S::controlWheel, D::osc2ModPwm,     false },
};

void sendControl (Dunmoor::Stages::ModulationStage& stage, S source, float value)
{
    switch (source)
    {
        case S::velocity:     stage.setVelocity (value); break;
        case S::aftertouch:   stage.setAftertouch (value); break;
        case S::controlWheel: stage.setControlWheel (value); break;
    }
}

TEST (ModulationStage, EachAmountRoutesItsControlToItsDestinationThroughItsCurve)
{
    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.amountId);
        StagesRig rig (1);
        auto& stage = rig.voice().modulation;
        auto& targets = rig.voice().targets;
        // Only the control value is squared, so the amount keeps its sign. With amount -0.8 and
        // control 0.5, a squared route gives -0.2 and a linear one -0.4.
        const auto curve = [&] (float x) { return route.squared ? x * x : x; };

        // An amount change uses the value the control already has.
        sendControl (stage, route.source, 0.5f);
        // With the amounts still at zero the control is stored but nothing is delivered, so the
        // delivery checked next can only come from the amount change.
        ASSERT_EQ (targets.calls, 0);
        rig.set (route.amountId, -0.8f);
        rig.processBlocks();
        ASSERT_TRUE (targets.has (route.destination, route.source));
        EXPECT_FLOAT_EQ (targets.get (route.destination, route.source).contribution, -0.8f * curve (0.5f));

        // A control change uses the amount; only this destination hears it.
        targets.calls = 0;
        // No block is processed after this, so the single call shows that the setter delivers
        // directly.
        sendControl (stage, route.source, 0.6f);
        EXPECT_EQ (targets.calls, 1);
        const auto& c = targets.get (route.destination, route.source);
        EXPECT_FLOAT_EQ (c.contribution, -0.8f * curve (0.6f));
        EXPECT_FLOAT_EQ (c.amount, -0.8f);
        EXPECT_FLOAT_EQ (c.value, 0.6f);

        // The other controls do not reach it.
        for (const auto other : { S::velocity, S::aftertouch, S::controlWheel })
            if (other != route.source)
                sendControl (stage, other, 0.9f);

        EXPECT_EQ (targets.calls, 1);
    }
}

TEST (ModulationStage, KnownContributions)
{
    struct Case
    {
        const char* amountId;
        S source;
        D destination;
        float amount, control, expected;
    };

    // Expected values are written out as numbers, independent of the curve helper in the test
    // above. The third row is 0.5 * 0.5 squared = 0.125.
    const Case cases[] = {
        { "VelDestAmountFilterFreq", S::velocity,     D::filterFreq, 1.0f, 0.5f, 0.25f },
        { "VelDestAmountLfoRate",    S::velocity,     D::lfoRate,    1.0f, 0.5f, 0.5f },
        { "AftDestAmountFilterFreq", S::aftertouch,   D::filterFreq, 0.5f, 0.5f, 0.125f },
        { "AftDestAmountGain",       S::aftertouch,   D::gain,       1.0f, 0.5f, 0.5f },
        { "CtrlDestAmountNoise",     S::controlWheel, D::noise,     -1.0f, 1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amountId);
        StagesRig rig (1);
        rig.set (c.amountId, c.amount);
        rig.processBlocks();
        sendControl (rig.voice().modulation, c.source, c.control);
        EXPECT_FLOAT_EQ (rig.voice().targets.get (c.destination, c.source).contribution, c.expected);
    }
}

TEST (ModulationStage, WithAllAmountsAtZeroTheControlsChangeNothing)
{
    StagesRig rig (1);
    auto& stage = rig.voice().modulation;

    for (const float v : { 0.0f, 0.3f, 1.0f })
    {
        stage.setVelocity (v);
        stage.setAftertouch (v);
        stage.setControlWheel (v);
        stage.resetAftertouchDestinations();
    }

    rig.processBlocks();
    EXPECT_EQ (rig.voice().targets.calls, 0);
}

TEST (ModulationStage, AftertouchContributionsStartEachNoteAtZero)
{
    StagesRig rig (1);
    auto& stage = rig.voice().modulation;
    auto& targets = rig.voice().targets;
    rig.set ("AftDestAmountSubFm", 0.5f);
    rig.set ("AftDestAmountNoise", 1.0f);
    rig.set ("VelDestAmountNoise", 1.0f);
    rig.processBlocks();

    stage.setVelocity (0.7f);
    stage.setAftertouch (0.8f);   // still pressed when the next note starts
    ASSERT_FLOAT_EQ (targets.get (D::noise, S::aftertouch).contribution, 0.8f);

    targets.calls = 0;
    stage.resetAftertouchDestinations();
    // Only the two aftertouch amounts that are not zero are sent again. They go to zero although
    // the pressure is still 0.8, and the velocity contribution to the same noise destination stays
    // at 0.7 squared = 0.49.
    EXPECT_EQ (targets.calls, 2);
    EXPECT_EQ (targets.get (D::subFm, S::aftertouch).contribution, 0.0f);
    EXPECT_EQ (targets.get (D::noise, S::aftertouch).contribution, 0.0f);
    EXPECT_FLOAT_EQ (targets.get (D::noise, S::velocity).contribution, 0.49f);
}

TEST (ModulationStage, PitchBendDestinationSetsTheOscillatorFactors)
{
    struct Case
    {
        float destination, osc1, osc2;
    };

    // Destination 1 bends oscillator 1 alone, 2 bends oscillator 2 alone, 3 bends them in opposite
    // directions and 0 bends both alike. The factors switch within one block, without a glide.
    const Case cases[] = { { 1.0f, 1.0f, 0.0f }, { 2.0f, 0.0f, 1.0f }, { 3.0f, 1.0f, -1.0f }, { 0.0f, 1.0f, 1.0f } };

    StagesRig rig (1);
    auto& stage = rig.voice().modulation;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination);
        rig.set ("PitchBendDestination", c.destination);
        rig.processBlocks (1);
        EXPECT_EQ (stage.getOsc1BendFactor(), c.osc1);
        EXPECT_EQ (stage.getOsc2BendFactor(), c.osc2);
    }
}

TEST (ModulationStage, TheWheelGlidesToItsBendIn20Milliseconds)
{
    struct Case
    {
        int wheel;
        float range, expectedBend;
    };

    // The bend is range * (wheel / 8192 - 1), so 12288 with range 2 gives 2 * 0.5 = 1. The wheel's
    // centre is 8192 and its top 16383, which therefore ends just short of the full range, at
    // about 11.9985 for a range of 12.
    const Case cases[] = {
        { 8192, 2.0f, 0.0f },
        { 0, 2.0f, -2.0f },
        { 0, 48.0f, -48.0f },
        { 16383, 12.0f, 12.0f * (16383.0f / 8192.0f - 1.0f) },
        { 12288, 2.0f, 1.0f },
    };

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, wheel " << c.wheel << ", range " << c.range);
            StagesRig rig (1);
            auto& stage = rig.voice().modulation;
            rig.set ("PitchBendRange", c.range);
            rig.processBlocks();
            // The range has to be processed before the wheel moves, since the bend is worked out
            // from it. The checks after this make sure the glide starts from rest at 0.
            stage.setSampleRate (rate);
            stage.advanceBend (1);
            ASSERT_EQ (stage.getBendOutput(), 0.0f);
            ASSERT_FALSE (stage.isBendMoving());

            stage.pitchWheelMoved (c.wheel);
            const int steps = static_cast<int> (std::floor (rate * 0.02f));
            ASSERT_EQ (stage.getBendSteps(), steps);

            // At the centre the target equals the start, so the later check that the glide has not
            // yet arrived could not hold. This case is finished here.
            if (c.expectedBend == 0.0f)
            {
                EXPECT_TRUE (stage.advanceBend (steps));
                EXPECT_EQ (stage.getBendOutput(), 0.0f);
                continue;
            }

            // The glide is taken in three parts that add up to its full length, at 44100 Hz 441 +
            // 440 + 1 = 882 steps. That shows a straight line at the middle, no arrival one step
            // early, and the exact target on the last step.
            stage.advanceBend (steps / 2);
            EXPECT_NEAR (stage.getBendOutput(), c.expectedBend * static_cast<float> (steps / 2) / static_cast<float> (steps), 1.0e-3f);
            stage.advanceBend (steps - steps / 2 - 1);
            EXPECT_NE (stage.getBendOutput(), c.expectedBend);
            EXPECT_TRUE (stage.isBendMoving());
            stage.advanceBend (1);
            EXPECT_EQ (stage.getBendOutput(), c.expectedBend);
            EXPECT_FALSE (stage.isBendMoving());
        }
    }
}

TEST (ModulationStage, ANewBendGlidesFromWhereTheGlideStands)
{
    StagesRig rig (1);
    auto& stage = rig.voice().modulation;
    stage.setSampleRate (48000.0f);   // 960 steps
    stage.handOverBend (2.0f);
    stage.advanceBend (480);
    ASSERT_NEAR (stage.getBendOutput(), 1.0f, 1.0e-4f);

    stage.handOverBend (-1.0f);
    // The new glide runs from here over a full 960 steps, not over the 480 left from the old one.
    // From about 1 to -1, its middle is therefore near 0.
    const float start = stage.getBendOutput();
    stage.advanceBend (480);
    EXPECT_NEAR (stage.getBendOutput(), start + (-1.0f - start) * 0.5f, 1.0e-4f);
    stage.advanceBend (480);
    EXPECT_EQ (stage.getBendOutput(), -1.0f);

    // A glide that has arrived restarts from its target without a step.
    stage.handOverBend (1.0f);
    // One step of the 960 covers 2 / 960 of the way from -1 to 1, so the output moves to about
    // -0.9979 instead of jumping.
    stage.advanceBend (1);
    EXPECT_NEAR (stage.getBendOutput(), -1.0f + 2.0f / 960.0f, 1.0e-5f);
}

TEST (ModulationStage, TheGlideIsTheSameAfterARateChangeAsFromConstruction)
{
    // Built at 44.1 kHz and never told a rate, the glide already lasts 20 ms at that rate.
    StagesRig fresh (1);
    auto& built = fresh.voice().modulation;
    EXPECT_EQ (built.getBendSteps(), 882);

    StagesRig changed (1);
    auto& moved = changed.voice().modulation;
    // Leaves this stage in the middle of a glide at another rate, 100 of 1920 steps in. The rate
    // change that follows must drop both that position and the old step count.
    moved.setSampleRate (96000.0f);
    moved.handOverBend (3.0f);
    moved.advanceBend (100);
    moved.setSampleRate (44100.0f);   // the glide restarts from 0

    for (auto* stage : { &built, &moved })
    {
        stage->advanceBend (1);
        ASSERT_EQ (stage->getBendOutput(), 0.0f);
        stage->handOverBend (2.0f);
    }

    // The glide takes 882 steps, so 900 calls also compare the two stages after arrival. The
    // results must match exactly on each sample.
    for (int i = 0; i < 900; ++i)
        ASSERT_EQ (built.advanceBend(), moved.advanceBend()) << "sample " << i;

    EXPECT_EQ (built.getBendOutput(), 2.0f);
}

TEST (ModulationStage, VelocityAndAftertouchDepthsReachTheMacroOfTheirVoiceOnly)
{
    StagesRig rig (4);
    rig.map ("macro1", "Vintage", 0.4f);
    rig.set ("macro1", 0.5f);
    rig.set ("VelDestAmountMacro1", 0.5f);
    rig.set ("AftDestAmountMacro2", 1.0f);   // macro 2 has no mappings
    rig.processBlocks();

    rig.voice (3).modulation.setVelocity (1.0f);
    rig.voice (1).modulation.setVelocity (0.4f);
    rig.voice (2).modulation.setAftertouch (0.9f);
    rig.processBlocks();

    // The macro alone gives 0.5 * 0.4 = 0.2. Voice 1 adds velocity 0.4 at depth 0.5 and reaches
    // 0.7 * 0.4 = 0.28, and voice 3 reaches 0.4. The aftertouch of voice 2 goes to the unmapped
    // macro 2, so its offset stays at 0.2.
    const float expected[] = { 0.2f, (0.5f + 0.5f * 0.4f) * 0.4f, 0.2f, (0.5f + 0.5f) * 0.4f };

    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR (rig.voice (v).target.vintage.macroOffset.load(), expected[v], 1.0e-6f) << "voice " << v;

    EXPECT_EQ (rig.voice (2).macro.getMacro (1).aftertouchValue, 0.9f);
    EXPECT_EQ (rig.voice (2).macro.getMacro (1).aftertouchDepth, 1.0f);
    EXPECT_EQ (rig.voice (2).macro.getMacro (0).aftertouchValue, 0.0f);

    // Moving the depth re-applies with the stored velocity.
    rig.set ("VelDestAmountMacro1", 0.0f);
    // No velocity is sent again. Processing the new depth is enough to bring voices 1 and 3 back
    // to the macro's own 0.2.
    rig.processBlocks();

    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR (rig.voice (v).target.vintage.macroOffset.load(), 0.2f, 1.0e-6f) << "voice " << v;
}

} // namespace

/*
 * Tests the modulation parameters of one product from both ends: the host parameters its generator
 * creates, with their ids, names, ranges and texts, and the destination object that turns them
 * into a modulated value. The first two tests inspect the generated list directly. The others put
 * the same kind of list into a processor state, bind a destination named Cutoff to it through a
 * test stage, and drive that stage with notes and processing passes. A change to a host parameter
 * is followed by passes before the destination is read, and modulation needs a started note as
 * well.
 */
#include "../../../framework/core/xmod/XModTestRig.h"

#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"
#include "dunmoor/xmod/XModProcessorParameterGenerator.h"
#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

using Lfo = ohm::dsp::Lfo;
using Stage = XModTestStage<Dunmoor::Processing::AudioProcessorBase, Dunmoor::Xmod::Parameter>;
using Unit = ohm::mppi::TimeUnit;

// Builds the Cutoff destination, ranging from 0 to 100 with a default of 50, together with its
// modulator parameters. The unit comes in by reference because the generator is given its address,
// so the caller must keep it alive as long as the parameters.
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (Unit& unit)
{
    Dunmoor::XModProcessorParameterGenerator generator (&unit, Dunmoor::Xmod::Parameter::allowedShapes());
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    auto list = generator.createFloatParameter ("Cutoff", "Cutoff", { 0.0f, 100.0f }, 50.0f, {}, nullptr, nullptr);
    layout.add (list.begin(), list.end());
    return layout;
}

TEST (DunmoorXmodHostParameters, SixteenParametersInOrderWithPhaseAndRetrigger)
{
    Unit unit;
    Dunmoor::XModProcessorParameterGenerator generator (&unit, Dunmoor::Xmod::Parameter::allowedShapes());
    auto list = generator.createFloatParameter ("Drive", "Drive", { 0.0f, 1.0f }, 0.0f, {}, nullptr, nullptr);

    // An empty suffix marks the destination itself, which comes last, after its fifteen modulator
    // parameters. The order of the rows is part of what is tested, as the list is compared index
    // by index.
    struct Expected { const char* suffix; const char* label; float end; bool whole; };
    const Expected expected[] {
        { "LfoRate", "LFO Rate", 256.0f, false },          { "LfoDepth", "LFO Amount", 1.0f, false },
        { "LfoShape", "LFO Shape", 9.0f, true },           { "LfoSnH", "LFO Sample Hold", 1.0f, false },
        { "LfoSmooth", "LFO Smoothing", 1.0f, false },     { "LfoResync", "LFO Phase", 1.0f, false },
        { "LfoFadeIn", "LFO Delay", 256.0f, false },       { "LfoRetrigger", "LFO Retrigger", 1.0f, true },
        { "EnvAttack", "Env Attack", 256.0f, false },      { "EnvDecay", "Env Decay", 256.0f, false },
        { "EnvSusTime", "Env Slope Time", 256.0f, false }, { "EnvSusLvl", "Env Slope Start", 1.0f, false },
        { "EnvRelease", "Env Release", 256.0f, false },    { "EnvAmp", "Env Amp", 1.0f, false },
        { "EnvVelo", "Env Velo", 1.0f, false },            { "", "", 1.0f, false },
    };

    // A shorter list must stop the test here, because the loop indexes it by the length of the
    // table.
    ASSERT_EQ (list.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& e = expected[i];
        // The destination's name is plain "Drive"; building it like the others would leave a
        // trailing space.
        const bool isDestination = i + 1 == std::size (expected);

        EXPECT_EQ (list[i]->getParameterID(), juce::String ("Drive") + e.suffix);
        EXPECT_EQ (list[i]->getName (100), isDestination ? juce::String ("Drive") : juce::String ("Drive ") + e.label);
        EXPECT_FLOAT_EQ (list[i]->getNormalisableRange().end, e.end) << e.suffix;
        // The type is checked apart from the range, since an end of 1 fits both the whole-number
        // retrigger switch and continuous amounts such as the depth.
        EXPECT_EQ (dynamic_cast<ProcessorParameterInt*> (list[i].get()) != nullptr, e.whole) << e.suffix;
    }

    auto* description = dynamic_cast<XModProcessorParameterBase*> (list.back().get());
    ASSERT_NE (description, nullptr);
    // The last entry must be found through the shared base as well as through the product's own
    // base class.
    EXPECT_NE (dynamic_cast<Dunmoor::XModProcessorParameterBase*> (list.back().get()), nullptr);
    // The retrigger parameter exists in the list above, but the description does not count it
    // among the LFO ids.
    EXPECT_FALSE (description->getLfoIds().contains ("DriveLfoRetrigger"));
    // There are eight names, for the indices 0 to 7, although the shape parameter runs up to 9.
    EXPECT_EQ (description->getShapeNames().joinIntoString (","),
               "Sine,Triangle,Ramp Up,Ramp Down,Square,Unipolar Sqr,Brown Noise,Random");
}

TEST (DunmoorXmodHostParameters, ProductTexts)
{
    Unit unit;
    Dunmoor::XModProcessorParameterGenerator generator (&unit, Dunmoor::Xmod::Parameter::allowedShapes());
    auto list = generator.createFloatParameter ("Drive", "Drive", { 0.0f, 1.0f }, 0.0f, {}, nullptr, nullptr);
    // An unmatched suffix falls through to the last entry, the destination, so that a reference is
    // returned on every path.
    auto byId = [&] (const char* suffix) -> juce::RangedAudioParameter&
    {
        for (auto& p : list)
            if (p->getParameterID() == juce::String ("Drive") + suffix)
                return *p;
        return *list.back();
    };

    struct Case { const char* suffix; int displayMode; float value; const char* text; };
    // In beats, 4 is divided by 4 and reads 1/1. The value 1 is one quarter note, shown as half a
    // second, which corresponds to 120 beats per minute; milliseconds mode prints the same figure
    // with its unit. Shapes 8 and 9 lie within the range but have no name, so their text is empty.
    const Case cases[] {
        { "EnvAttack",    Unit::beats,        4.0f,  "1/1" },     // a quarter of the value, no unit
        { "EnvAttack",    Unit::beats,        1.0f,  "1/4" },
        { "EnvAttack",    Unit::seconds,      1.0f,  "0.50000" },
        { "EnvAttack",    Unit::milliseconds, 1.0f,  "0.50000 S" },
        { "LfoShape",     Unit::beats,        5.0f,  "Unipolar Sqr" },
        { "LfoShape",     Unit::beats,        7.0f,  "Random" },
        { "LfoShape",     Unit::beats,        8.0f,  "" },
        { "LfoShape",     Unit::beats,        9.0f,  "" },
        { "LfoResync",    Unit::beats,        1.0f,  "100 %" },  // a phase, so no "Off"
        { "LfoRetrigger", Unit::beats,        1.0f,  "On" },
        { "LfoRetrigger", Unit::beats,        0.0f,  "Off" },
    };

    for (const auto& c : cases)
    {
        // The parameters were generated with the address of this unit, so switching its mode here
        // changes the text they give next.
        unit.displayMode = c.displayMode;
        auto& parameter = byId (c.suffix);
        // getText expects a normalised value, so the plain one is converted first: shape 5 in a
        // range of 0 to 9 goes in as about 0.56.
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.value), 0), c.text) << c.suffix << " mode " << c.displayMode;
    }
}

// Sets up one additive Cutoff destination with a depth of 20 over a base of 50, with both its LFO
// and its envelope turned up. The closing passes in SetUp let the stage take in these settings,
// but no note is started, so each test begins without modulation.
class DunmoorXmodParameterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setPlainValue (processor.state, "CutoffEnvAttack", 1.0f);
        setPlainValue (processor.state, "CutoffEnvAmp", 1.0f);
        setPlainValue (processor.state, "CutoffLfoDepth", 0.5f);
        setPlainValue (processor.state, "CutoffLfoRate", 0.5f);
        setPlainValue (processor.state, "CutoffLfoShape", 5.0f);   // unipolar square: never 0
        stage.addDestination ("Cutoff", std::make_unique<Dunmoor::Xmod::Parameter> (unit, 20, korvane::additiveModulation));
        runPasses (2);
    }

    void runPasses (int count) { for (int i = 0; i < count; ++i) stage.processQueuedParameters (32); }

    Dunmoor::Xmod::Parameter& cutoff() { return *stage.destinations[0]; }

    // The order of these members matters: the processor's layout uses the unit, and the stage uses
    // both the processor's state and the unit. They are destroyed in reverse.
    Unit unit;
    TestProcessor processor { makeLayout (unit) };
    Stage stage { processor.state, unit, 48000.0f };
};

TEST_F (DunmoorXmodParameterTest, OnlyTriggeredModulatorsContributeAndClearingFallsBackAtOnce)
{
    // Enabled but never triggered: nothing is added to the base.
    EXPECT_FLOAT_EQ (cutoff().getNextValue(), 50.0f);
    EXPECT_EQ (cutoff().getModulationSum(), 0.0f);

    stage.startNote (60, 1.0f);
    runPasses (40);
    const float sum = cutoff().getModulationSum();
    ASSERT_GT (sum, 0.0f);
    // The sum is scaled by the depth of 20 and added to the base, so a sum of 0.5 would give 60.
    EXPECT_NEAR (cutoff().getNextValue(), 50.0f + 20.0f * sum, 1.0e-4f);

    // No pass runs between clearing and reading, so the fallback to 50 cannot wait for the next
    // block.
    stage.clearModulatorTriggers();
    EXPECT_FLOAT_EQ (cutoff().getNextValue(), 50.0f);
    EXPECT_EQ (cutoff().getModulationSum(), 0.0f);

    // Waking brings the modulation back after a single pass, without a new note.
    stage.wakeModulators();
    runPasses (1);
    EXPECT_GT (cutoff().getModulationSum(), 0.0f);
    EXPECT_GT (cutoff().getNextValue(), 50.0f);
}

TEST_F (DunmoorXmodParameterTest, ModulatedBlockAllocatesNothing)
{
    // Smoothing, sample and hold and retrigger are switched on so that their code runs inside the
    // measured part too. The two passes take in these changes before counting starts.
    setPlainValue (processor.state, "CutoffLfoSmooth", 0.4f);
    setPlainValue (processor.state, "CutoffLfoSnH", 0.25f);
    setPlainValue (processor.state, "CutoffLfoRetrigger", 1.0f);
    runPasses (2);

    AllocationCounter counter;

    // Every round goes through start, release, clearing and waking, 505 passes in all, so
    // allocations at any of these transitions are counted as well.
    for (int note = 0; note < 3; ++note)
    {
        stage.setVelocity (0.8f);
        stage.startNote (40 + note, 1.6f);
        runPasses (300);
        stage.releaseNote();
        runPasses (200);
        stage.clearModulatorTriggers();
        runPasses (5);
        stage.wakeModulators();
    }

    EXPECT_EQ (counter.allocations(), 0u);
    // Guards against an empty success: no allocations would prove little if the modulators had
    // been off.
    EXPECT_TRUE (cutoff().getLfo().isEnabled());
    EXPECT_TRUE (cutoff().getEnvelope().isEnabled());
}

} // namespace
} // namespace korvane::test

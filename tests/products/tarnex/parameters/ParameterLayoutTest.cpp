#include "core/parameters/ProcessorParameterBase.h"
#include "products/tarnex/parameters/LayoutFixture.h"
#include "tarnex/framework/xmod/XModProcessorParameterGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct TarnexLayout : ::testing::Test, tarnex::test::LayoutFixture
{
};

TEST_F (TarnexLayout, HoldsSixHundredTwentyEightParametersFromKeyboardModeToOctaveRange)
{
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), 628);

    const auto idOf = [] (juce::AudioProcessorParameter* p) { return dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID(); };
    EXPECT_EQ (idOf (all.getFirst()), "KeyboardMode");
    EXPECT_EQ (idOf (all.getLast()), "OctaveRange");

    int destinations = 0;

    for (auto* p : all)
        if (dynamic_cast<korvane::XModProcessorParameterGenerator::ParameterBase*> (p) != nullptr)
            ++destinations;

    EXPECT_EQ (destinations, 37);
    EXPECT_EQ (static_cast<int> (all.size()) - destinations * 15, 73);
}

TEST_F (TarnexLayout, GroupsComeInOrderWithTheirNames)
{
    juce::StringArray ids, names;

    for (const auto* group : processor.getParameterTree().getSubgroups (false))
    {
        ids.add (group->getID());
        names.add (group->getName());
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());
    }

    juce::StringArray expectedIds { "Global", "VCO", "Modulation", "VCF", "Mixer", "VCA", "Envelopes", "Delay", "Output",
                                    "Reverb", "Distortion" };
    juce::StringArray expectedNames (expectedIds);
    expectedNames.set (1, "VCO ");

    for (int step = 1; step <= 16; ++step)
    {
        expectedIds.add ("Step Parameters " + juce::String (step));
        expectedNames.add ("Step Parameters");
    }

    expectedIds.add ("Sequencer");
    expectedNames.add ("Sequencer");

    EXPECT_EQ (ids, expectedIds);
    EXPECT_EQ (names, expectedNames);
}

TEST_F (TarnexLayout, GlideAndItsSubParametersCloseTheVcoGroup)
{
    const juce::AudioProcessorParameterGroup* vco = nullptr;

    for (const auto* group : processor.getParameterTree().getSubgroups (false))
        if (group->getID() == "VCO")
            vco = group;

    ASSERT_NE (vco, nullptr);
    const auto parameters = vco->getParameters (false);
    ASSERT_EQ (parameters.size(), 5 + 6 * 15);

    const auto idAt = [&parameters] (int i) { return dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->getParameterID(); };
    EXPECT_EQ (idAt (parameters.size() - 15), "Portamento");
    EXPECT_EQ (idAt (parameters.size() - 1), "PortamentoEnvVelo");
    EXPECT_EQ (idAt (parameters.size() - 30), "VCOEnvDepth");
}

TEST_F (TarnexLayout, OnlyRecordStaysOutOfPatches)
{
    juce::StringArray excluded;

    for (auto* p : processor.getParameters())
        if (auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (p); base != nullptr && ! base->includeInPatch)
            excluded.add (dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID());

    EXPECT_EQ (excluded, juce::StringArray { "Record" });
}

TEST_F (TarnexLayout, DefaultsAndRangesAreTheTabledOnes)
{
    struct Case
    {
        const char* id;
        float start, end, defaultValue;
    };

    const Case cases[] = {
        { "KeyboardMode", 0, 3, 0 },          { "Polyphony", 1, 6, 6 },            { "Unison", 0, 1, 0 },
        { "Vintage", 0, 1, 0 },               { "DetuneAmount", 0, 1, 0 },         { "PPCLfoRate", 0.0156550016f, 256, 0.0156550016f },
        { "PPCSync", 0, 1, 0 },               { "NoiseType", 0, 1, 0 },            { "OctaveShift", -2, 2, 0 },
        { "VCOLfoMode", 0, 1, 0 },            { "VCO1FmEnvDepth", 0, 1, 0 },       { "VCO1FmShDepth", 0, 1, 0 },
        { "VCO1PulseWidth", 0, 0.45f, 0 },    { "VCO1PwmDepth", 0, 1, 0 },         { "VCOEnvDepth", 0, 1, 0 },
        { "Portamento", 0, 3, 0 },            { "LFOSync", 0, 1, 0 },              { "LFORetrigger", 0, 1, 0 },
        { "SineLfo", 0, 1, 0 },               { "SquareLfo", 0, 1, 0 },            { "LFOFreq", 0.2f, 20, 0.2f },
        { "PwmLfoDepth", 0, 1, 0 },           { "PwmEnvDepth", 0, 1, 0 },          { "VCFLfoModSource", 0, 1, 0 },
        { "VCFEnvModSource", 0, 1, 0 },       { "VCFModSrc", 0, 1, 0 },            { "VCFVelocity", 0, 1, 0 },
        { "VCFModDepth", 0, 1, 0 },           { "VCFLfoModDepth", 0, 1, 0 },       { "VCFEnvModDepth", 0, 1, 0 },
        { "VCFFreq", 16, 16000, 16000 },      { "VCFResonance", 0, 1, 0 },         { "NoiseAmp", 0, 1, 0 },
        { "SawAmp", 0, 1, 0 },                { "PulseAmp", 0, 1, 0 },             { "SubOscAmp", 0, 1, 0 },
        { "VCAGain", 0, 1, 0 },               { "VCAVelocity", 0, 1, 0.5f },       { "VCAModAmount", 0, 1, 1 },
        { "ADSRRepeat", 0, 2, 1 },            { "ADSRAttack", 0.005f, 20, 0.005f }, { "ADSRDecay", 0.005f, 20, 0.005f },
        { "ADSRSustain", 0, 1, 0 },           { "ADSRRelease", 0.005f, 20, 0.005f }, { "DelayState", 0, 1, 1 },
        { "DelayPPMode", 0, 1, 0 },           { "DelayTimeSync", 0, 1, 0 },        { "DelaySync", 0, 1, 0 },
        { "DelayAmount", 0, 1, 0 },           { "DelayFeedback", 0, 1, 0 },        { "DelayTimeL", 0.03125f, 2, 0.03125f },
        { "DelayTimeR", 0.03125f, 2, 0.03125f }, { "PanMode", 0, 1, 0 },           { "PanSpread", 0, 1, 0 },
        { "BendRange", 1, 24, 2 },            { "XModSync", 0, 1, 0 },             { "OutputAmp", 0, 1, 0.5f },
        { "ReverbState", 0, 1, 1 },           { "ReverbPredelay", 0, 1, 0 },       { "ReverbSize", 0, 2, 1 },
        { "ReverbDamping", -1, 1, 0 },        { "ReverbDecay", 0, 1, 0.4f },       { "ReverbMix", 0, 1, 0 },
        { "DistState", 0, 1, 1 },             { "DistGain", 0, 1, 0 },             { "DistortionTone", 0, 1, 0 },
        { "Step1Velocity", 0, 127, 0 },       { "Step16Velocity", 0, 127, 0 },     { "Step1Note", 21, 128, 72 },
        { "Step9Note", 21, 128, 72 },         { "SequencerLength", 1, 16, 16 },    { "SequencerSwing", 0, 1, 0 },
        { "SequencerRate", 0, 13, 0 },        { "Record", 0, 1, 0 },               { "SequencerRandomiseLowerLimit", 21, 128, 48 },
        { "SequencerRandomiseUpperLimit", 21, 128, 72 }, { "SequencerRandomiseKey", 0, 48, 0 }, { "BaseNote", 0, 11, 0 },
        { "Scale", 0, 3, 0 },                 { "SeqArpMode", 0, 2, 1 },           { "SequencerNoteOrder", 0, 3, 0 },
        { "OctaveRange", 0, 3, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().start, c.start);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().end, c.end);
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.defaultValue, 1e-6f * std::max (1.0f, c.defaultValue));
        EXPECT_NEAR (processor.plain (c.id), c.defaultValue, 1e-6f * std::max (1.0f, c.defaultValue));
    }

    EXPECT_EQ (parameter ("VCFFreq").getLabel(), "Hz");
    EXPECT_EQ (parameter ("ADSRAttack").getLabel(), "S");
    EXPECT_EQ (parameter ("Step1Note").getName (100), "Step 1 Note");
    EXPECT_EQ (parameter ("SeqArpMode").getName (100), "Sequencer/Arpeggator Mode");
    EXPECT_EQ (parameter ("Portamento").getName (100), "Glide");
}

TEST_F (TarnexLayout, CurvesGiveTheirValuesAcrossTheControl)
{
    struct Case
    {
        const char* id;
        float normalised, value, tolerance;
    };

    const Case cases[] = {
        { "PPCLfoRate", 0.0f, 0.0156550016f, 0.0f },   // the curve's 1/64 is raised to the range start
        { "PPCLfoRate", 1.0f, 256.0f, 0.0f },
        { "PPCLfoRate", 0.5f, 2.0f, 1e-5f },
        { "VCFFreq", 0.5f, 505.964417f, 1e-3f },
        { "VCFFreq", 1.0f, 16000.0f, 0.0f },
        { "LFOFreq", 0.5f, 2.0f, 1e-5f },
        { "Portamento", 0.5f, 0.4f, 0.001f },
        { "SawAmp", 0.5f, 0.2f, 1e-6f },              // (4 - 1) / 15
        { "ADSRAttack", 0.5f, std::sqrt (0.005f * 20.0f), 1e-5f },
        { "DelayTimeL", 0.5f, 0.25f, 1e-6f },
        { "DelayTimeL", 1.0f, 2.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " at " << c.normalised);
        EXPECT_NEAR (parameter (c.id).convertFrom0to1 (c.normalised), c.value, c.tolerance);
    }

    EXPECT_NEAR (parameter ("Portamento").getNormalisableRange().skew, 0.344010f, 1e-6f);
}

TEST_F (TarnexLayout, DelayTimesOfferTenLfoShapesAndEveryOtherDestinationSix)
{
    int six = 0;

    for (auto* p : processor.getParameters())
    {
        auto* destination = dynamic_cast<korvane::XModProcessorParameterGenerator::ParameterBase*> (p);

        if (destination == nullptr)
            continue;

        const auto& id = destination->getDestinationId();
        SCOPED_TRACE (id);
        auto& shape = parameter (id + "LfoShape");
        const bool delayTime = id == "DelayTimeL" || id == "DelayTimeR";
        EXPECT_EQ (shape.getNormalisableRange().end, delayTime ? 9.0f : 5.0f);
        EXPECT_EQ (shape.getText (1.0f, 100), delayTime ? "Brown Noise" : "Random");
        six += delayTime ? 0 : 1;
    }

    EXPECT_EQ (six, 35);
}

} // namespace

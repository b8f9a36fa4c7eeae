/*
 * Builds parameter lists through the framework and Tarnex generators and checks their order,
 * names, ranges and text conversions, then pastes clipboard entries into a small processor. Most
 * lists come from makeDestination, and the assertions read them by index or through find. Time
 * texts follow the TimeUnit handed to the generator, so its sync state decides what a text means.
 * The clipboard tests share a fixture that starts from an empty undo history; a paste acts once
 * both hasContent and destination are set.
 */
#include "products/tarnex/TarnexTestRig.h"
#include "tarnex/framework/xmod/XModClipboard.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{

using korvane::XModProcessorParameterGenerator;
using korvane::ohm::mppi::TimeUnit;

XModProcessorParameterGenerator::ParameterList makeDestination (XModProcessorParameterGenerator& generator,
                                                                const juce::String& id, const juce::String& name)
{
    return generator.createFloatParameter (id, name, { 16.0f, 16000.0f }, 16000.0f, "Hz", nullptr, nullptr);
}

// Searches from the front and returns a reference to a parameter that the list holds, so the list
// must outlive the result. A missing ID throws instead of giving null, and GoogleTest reports that
// as a failure of the running test.
juce::RangedAudioParameter& find (const XModProcessorParameterGenerator::ParameterList& list, const juce::String& id)
{
    for (auto& parameter : list)
        if (parameter->getParameterID() == id)
            return *parameter;

    throw std::runtime_error (("no parameter " + id).toStdString());
}

TEST (TarnexGenerator, DestinationComesFirstThenItsLfoAndEnvelopeSubParameters)
{
    TimeUnit unit;
    XModProcessorParameterGenerator generator (&unit, {});
    const auto list = makeDestination (generator, "VCFFreq", "VCF Cutoff");
    // Has to be an ASSERT: a longer list would make the loop below read past the two arrays.
    ASSERT_EQ (list.size(), 15u);

    // Index 0 is the destination itself, 1 to 7 belong to the LFO and 8 to 14 to the envelope. The
    // loop pairs both arrays with the list by index, so their order has to match.
    const char* const suffixes[] = { "", "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn",
                                     "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };
    const char* const names[] = { "VCF Cutoff", "LFO Rate", "LFO Amount", "LFO Shape", "LFO Sample Hold", "LFO Smoothing",
                                  "LFO Resync", "LFO Fade In", "Env Attack", "Env Decay", "Env Slope Time",
                                  "Env Slope Start", "Env Release", "Env Amp", "Env Velo" };

    for (size_t i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (suffixes[i]);
        EXPECT_EQ (list[i]->getParameterID(), juce::String ("VCFFreq") + suffixes[i]);
        EXPECT_EQ (list[i]->getName (100), i == 0 ? juce::String (names[0]) : "VCF Cutoff " + juce::String (names[i]));
    }

    // The first entry also knows the IDs of its sub-parameters, in two groups that each count from
    // 0: envelope index 6 is list entry 14.
    auto* description = dynamic_cast<XModProcessorParameterGenerator::ParameterBase*> (list[0].get());
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->getDestinationId(), "VCFFreq");
    EXPECT_EQ (description->getLfoIds()[0], "VCFFreqLfoRate");
    EXPECT_EQ (description->getAdsrIds()[6], "VCFFreqEnvVelo");
}

TEST (TarnexGenerator, SubParameterRangesAndDefaults)
{
    TimeUnit unit;
    XModProcessorParameterGenerator generator (&unit, {});
    const auto list = makeDestination (generator, "D", "D");

    struct Case
    {
        const char* suffix;
        float start, end, defaultValue, atHalf;
    };

    // The rate is logarithmic: the middle between 1/64 and 256 is the square root of 256/64, which
    // is 2. The ranges that start at 0 have the middle of a curve (b^x - 1) / (b - 1) instead,
    // with b = 4096 for the fade-in, about 3.94 beats, and b = 65536 for the attack, about 1 beat.
    const Case cases[] = {
        { "LfoRate", 1.0f / 64.0f, 256.0f, 1.0f, 2.0f },
        { "LfoDepth", 0.0f, 1.0f, 0.0f, 0.5f },
        { "LfoFadeIn", 0.0f, 256.0f, 0.0f, 256.0f * 63.0f / 4095.0f },
        { "EnvAttack", 0.0f, 256.0f, 0.0f, 256.0f * 255.0f / 65535.0f },
        { "EnvSusLvl", -1.0f, 1.0f, 0.0f, 0.0f },
        { "EnvAmp", -1.0f, 1.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.suffix);
        auto& parameter = find (list, juce::String ("D") + c.suffix);
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().start, c.start);
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().end, c.end);
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), c.defaultValue);
        EXPECT_NEAR (parameter.convertFrom0to1 (0.5f), c.atHalf, 1e-4f * std::max (1.0f, c.atHalf));
    }
}

TEST (TarnexGenerator, ResyncShowsAndReadsOffAsFreeRunning)
{
    TimeUnit unit;
    XModProcessorParameterGenerator generator (&unit, {});
    const auto list = makeDestination (generator, "D", "D");
    auto& resync = find (list, "DLfoResync");

    // The top of the range reads Off, while 0.99 still shows as a percentage. Reading a text back
    // ignores case.
    EXPECT_EQ (resync.getText (1.0f, 100), "Off");
    EXPECT_EQ (resync.getText (0.99f, 100), "99 %");
    EXPECT_FLOAT_EQ (resync.getValueForText ("Off"), 1.0f);
    EXPECT_FLOAT_EQ (resync.getValueForText ("off"), 1.0f);
    EXPECT_FLOAT_EQ (resync.getValueForText ("25 %"), 0.25f);
}

// Typed texts become beats and are then clamped to 1/64 to 256. At 120 beats per minute 600 s is
// 1200 beats and drops to 256. The clamp also holds for the attack, whose own range starts at 0,
// so a typed 0 gives 1/64. A unit word wins over the sync state: 1/4 Beats stays 0.25 while
// unsynced.
TEST (TarnexGenerator, TypedTimesAreLimitedToTheBeatRange)
{
    struct Case
    {
        bool synced;
        const char* text;
        const char* suffix;
        float beats;
    };

    // Unsynced: seconds at 120 beats per minute.
    const Case cases[] = {
        { false, "0.001", "LfoRate", 1.0f / 64.0f },
        { false, "600", "LfoRate", 256.0f },
        { false, "0", "EnvAttack", 1.0f / 64.0f },
        { false, "1.5 S", "EnvDecay", 3.0f },
        { false, "250 ms", "LfoFadeIn", 0.5f },
        { true, "1/4 Beats", "LfoRate", 0.25f },
        { true, "3", "EnvRelease", 3.0f },
        { false, "1/4 Beats", "EnvAttack", 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        TimeUnit unit;
        unit.setSync (c.synced);
        XModProcessorParameterGenerator generator (&unit, {});
        const auto list = makeDestination (generator, "D", "D");
        auto& parameter = find (list, juce::String ("D") + c.suffix);
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValueForText (c.text)), c.beats, 1e-3f * c.beats);
    }
}

// The texts are made from the unit's present state, so switching sync changes them without a new
// generator. One beat at 120 is 0.5 s, and a time of 0 shows as 0.0001 S.
TEST (TarnexGenerator, TimeTextsFollowTheDisplayMode)
{
    TimeUnit unit;
    XModProcessorParameterGenerator generator (&unit, {});
    const auto list = makeDestination (generator, "D", "D");
    auto* description = dynamic_cast<XModProcessorParameterGenerator::ParameterBase*> (list[0].get());

    unit.setSync (false);
    EXPECT_EQ (description->getTimeText (1.0f), "0.5 S");
    EXPECT_EQ (description->getTimeText (0.0f), "0.0001 S");

    unit.setSync (true);
    unit.setTempo (90.0);
    EXPECT_EQ (description->getTimeText (1.5f), "1 1/2 Beats");
}

// The framework's shapes take positions 0 to 9, those of the Tarnex generator 0 to 5. The list
// keeps 15 entries with the shape at index 3, so the order checked in the first test still holds.
TEST (TarnexGenerator, ShapeNamesDefaultToTenAndTarnexOffersSix)
{
    TimeUnit unit;
    XModProcessorParameterGenerator framework (&unit, {});
    const auto ten = makeDestination (framework, "D", "D");
    auto& tenShapes = find (ten, "DLfoShape");
    EXPECT_EQ (tenShapes.getText (1.0f, 100), "Brown Noise");
    EXPECT_EQ (tenShapes.getNormalisableRange().end, 9.0f);

    Tarnex_XModProcessorParameterGenerator product (&unit);
    const auto six = makeDestination (product, "D", "D");
    ASSERT_EQ (six.size(), 15u);
    auto& sixShapes = find (six, "DLfoShape");
    EXPECT_EQ (sixShapes.getNormalisableRange().end, 5.0f);
    EXPECT_EQ (sixShapes.getName (100), "D LFO Shape");
    EXPECT_EQ (six[3].get(), &sixShapes);   // in the place of the one it replaced

    const char* const names[] = { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random" };

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        const float normalised = sixShapes.convertTo0to1 (static_cast<float> (i));
        EXPECT_EQ (sixShapes.getText (normalised, 100), names[i]);
        EXPECT_FLOAT_EQ (sixShapes.getValueForText (names[i]), normalised);
    }

    const auto unnamed = product.createIntParameter ("", "", 0, 10, 0, {}, nullptr, nullptr);
    EXPECT_EQ (unnamed[3]->getParameterID(), "LfoShape");
    EXPECT_EQ (unnamed[3]->getNormalisableRange().end, 5.0f);
}

struct TarnexClipboard : ::testing::Test
{
    // The layout uses unit and the processor takes the address of undo, so both have to be
    // declared before the processor.
    TimeUnit unit;
    juce::UndoManager undo;
    korvane::test::TestProcessor processor { tarnex::test::makeDestinationLayout (unit, { "From", "To" }), &undo };
    XModClipboard clipboard;

    void SetUp() override
    {
        clipboard.state = &processor.state;
        const auto& suffixes = juce::StringArray { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn",
                                                   "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };

        // Neighbouring entries end up at least 0.05 apart, so a paste shifted by one place fails
        // the 0.01 tolerance.
        for (size_t i = 0; i < clipboard.entries.size(); ++i)
            clipboard.entries[i] = { suffixes[static_cast<int> (i)], 0.05f * static_cast<float> (i + 1) };

        clipboard.entries[2].second = 0.4f;   // a legal position of the six shapes

        // Clearing comes last, so that canUndo in a test reports only what the paste has left
        // behind.
        processor.state.copyState();
        undo.clearUndoHistory();
    }

    // A failed ASSERT in here leaves only this helper, not the calling test.
    void expectValues (const std::vector<float>& expected)
    {
        const auto values = destinationValues();
        ASSERT_EQ (values.size(), expected.size());

        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], expected[i], 1e-5f) << clipboard.entries[i].first;
    }

    // Reads normalised values in the order of the clipboard entries, so an index means the same in
    // both. The result of getParameter is used unchecked, so each suffix must exist in the layout.
    std::vector<float> destinationValues()
    {
        std::vector<float> values;

        for (const auto& [suffix, value] : clipboard.entries)
            values.push_back (processor.state.getParameter ("To" + suffix)->getValue());

        return values;
    }
};

TEST_F (TarnexClipboard, PastesEveryEntryAsOneUndoTransaction)
{
    clipboard.hasContent = true;
    clipboard.destination = processor.state.getParameter ("To");
    const auto before = destinationValues();

    clipboard.paste();
    processor.state.copyState();   // brings the state tree up to date inside the transaction

    const auto after = destinationValues();

    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR (after[i], clipboard.entries[i].second, 0.01f) << clipboard.entries[i].first;

    ASSERT_TRUE (undo.canUndo());
    // A single undo must bring the old values back and leave nothing more to undo, which proves
    // that the paste was one transaction.
    undo.undo();
    processor.state.copyState();
    expectValues (before);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (TarnexClipboard, NothingHappensWithoutContentOrDestination)
{
    const auto before = destinationValues();

    clipboard.destination = processor.state.getParameter ("To");
    clipboard.paste();                        // nothing copied

    clipboard.hasContent = true;
    clipboard.destination = nullptr;
    clipboard.paste();                        // nowhere to paste

    processor.state.copyState();
    expectValues (before);
    EXPECT_FALSE (undo.canUndo());
}

} // namespace

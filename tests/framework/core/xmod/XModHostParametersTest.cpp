/*
 * Checks the parameters a generator builds for one modulated destination, and the pasting of such
 * settings from one destination to another. The first fixture builds lists and asks their
 * parameters for ranges, texts and parsed values; these depend on the fixture's time unit at the
 * moment of the call, so tests change the unit between calls. The second fixture puts two
 * destinations into a processor, fills the clipboard by hand and calls paste. Values pass through
 * the parameter interface normalised from 0 to 1, so expectations in beats or percent are
 * converted on the way.
 */
#include "core/parameters/ModulatorParameters.h"
#include "core/xmod/XModClipboard.h"
#include "core/xmod/XModProcessorParameterGenerator.h"
#include "support/JucePrinters.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

using Generator = XModProcessorParameterGenerator<XModProcessorParameterBase>;

// Owns the time unit whose address goes into the generator, so the unit has to outlive the lists a
// test creates.
class XModHostParametersTest : public ::testing::Test
{
protected:
    XModHostParametersTest()
    {
        // mode gives the unit of a typed number without a suffix, displayMode the unit of printed
        // text. Tests that depend on another unit overwrite these.
        unit.mode = ohm::mppi::TimeUnit::beats;
        unit.displayMode = ohm::mppi::TimeUnit::beats;
    }

    // Returns the sub-parameters followed by the destination itself, which runs from 0 to 100. The
    // caller owns the list, and references taken from it last only as long as it does.
    Generator::ParameterList create()
    {
        Generator generator (&unit, {});
        return generator.createFloatParameter ("Cutoff", "Cutoff", { 0.0f, 100.0f }, 50.0f, "Hz", nullptr, nullptr);
    }

    // Searches by exact ID. A missing ID is recorded as a failure without stopping the test, and
    // the last entry is returned because a reference must refer to something; the list must
    // therefore not be empty.
    static juce::RangedAudioParameter& find (Generator::ParameterList& list, const juce::String& id)
    {
        for (auto& parameter : list)
            if (parameter->getParameterID() == id)
                return *parameter;

        ADD_FAILURE() << "no parameter " << id;
        return *list.back();
    }

    ohm::mppi::TimeUnit unit;
};

TEST_F (XModHostParametersTest, DestinationComesLastAfterItsFourteenSubParameters)
{
    auto list = create();

    struct Expected { const char* suffix; const char* label; float start, end, defaultValue; };
    // Plain values in the order the generator must emit them. Times are in beats and reach 256;
    // the LFO rate is a period and starts at 1/64 instead of 0, and the signed envelope amounts
    // run from -1 to 1.
    const Expected expected[] {
        { "LfoRate",    "LFO Rate",        1.0f / 64.0f, 256.0f, 1.0f },
        { "LfoDepth",   "LFO Amount",      0.0f,   1.0f, 0.0f },
        { "LfoShape",   "LFO Shape",       0.0f,   9.0f, 0.0f },
        { "LfoSnH",     "LFO Sample Hold", 0.0f,   1.0f, 0.0f },
        { "LfoSmooth",  "LFO Smoothing",   0.0f,   1.0f, 0.0f },
        { "LfoResync",  "LFO Resync",      0.0f,   1.0f, 0.0f },
        { "LfoFadeIn",  "LFO Delay",       0.0f, 256.0f, 0.0f },
        { "EnvAttack",  "Env Attack",      0.0f, 256.0f, 0.0f },
        { "EnvDecay",   "Env Decay",       0.0f, 256.0f, 0.0f },
        { "EnvSusTime", "Env Slope Time",  0.0f, 256.0f, 0.0f },
        { "EnvSusLvl",  "Env Slope Start", -1.0f,  1.0f, 0.0f },
        { "EnvRelease", "Env Release",     0.0f, 256.0f, 0.0f },
        { "EnvAmp",     "Env Amp",         -1.0f,  1.0f, 0.0f },
        { "EnvVelo",    "Env Velo",        -1.0f,  1.0f, 0.0f },
    };

    // Stops the test on a wrong count, since the loop below indexes the list by the table's
    // positions. Fourteen rows plus the destination make 15.
    ASSERT_EQ (list.size(), std::size (expected) + 1);

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& e = expected[i];
        auto& parameter = *list[i];
        const auto& range = parameter.getNormalisableRange();

        EXPECT_EQ (parameter.getParameterID(), juce::String ("Cutoff") + e.suffix);
        EXPECT_EQ (parameter.getName (100), juce::String ("Cutoff ") + e.label);
        // The unit label stays empty here; the "Hz" passed to create() belongs to the destination
        // alone.
        EXPECT_EQ (parameter.getLabel(), juce::String());
        EXPECT_FLOAT_EQ (range.start, e.start) << e.suffix;
        EXPECT_FLOAT_EQ (range.end, e.end) << e.suffix;
        // getDefaultValue() is normalised, so it is converted back before comparing. An LFO rate
        // of 1 beat, for instance, is stored as about 0.43 on its curved range.
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), e.defaultValue) << e.suffix;
        EXPECT_NE (dynamic_cast<ModulatorParameterBase*> (&parameter), nullptr) << e.suffix;
    }

    auto& destination = *list.back();
    EXPECT_EQ (destination.getParameterID(), "Cutoff");
    EXPECT_EQ (destination.getLabel(), "Hz");

    // A cast across to a second base class, which succeeds only if the object really inherits from
    // both. It is asserted because the pointer is dereferenced next.
    auto* description = dynamic_cast<XModProcessorParameterBase*> (&destination);
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->getLfoIds().joinIntoString (","),
               "CutoffLfoRate,CutoffLfoDepth,CutoffLfoShape,CutoffLfoSnH,CutoffLfoSmooth,CutoffLfoResync,CutoffLfoFadeIn");
    EXPECT_EQ (description->getAdsrIds().joinIntoString (","),
               "CutoffEnvAttack,CutoffEnvDecay,CutoffEnvSusTime,CutoffEnvSusLvl,CutoffEnvRelease,CutoffEnvAmp,CutoffEnvVelo");
    EXPECT_NE (dynamic_cast<ProcessorParameterFloat*> (&destination), nullptr);
}

// Whichever create function is used, the last list entry must have the matching concrete type and
// still be usable as a modulation destination.
TEST_F (XModHostParametersTest, WrappersCarryTheKindTheyWereCreatedAs)
{
    Generator generator (&unit, {});
    auto timebase = generator.createTimebaseParameter ("Time", "Time", { 0.0f, 4.0f }, 1.0f, {}, nullptr, nullptr);
    auto whole = generator.createIntParameter ("Steps", "Steps", 1, 16, 4, {}, nullptr, nullptr);

    EXPECT_NE (dynamic_cast<TimebaseProcessorParameterFloat*> (timebase.back().get()), nullptr);
    EXPECT_NE (dynamic_cast<XModProcessorParameterBase*> (timebase.back().get()), nullptr);
    EXPECT_NE (dynamic_cast<ProcessorParameterInt*> (whole.back().get()), nullptr);
    // getText() expects a normalised value, which is what getDefaultValue() returns, so 4 on the
    // range 1 to 16 must survive the round trip as whole-number text.
    EXPECT_EQ (whole.back()->getText (whole.back()->getDefaultValue(), 0), "4");
    EXPECT_EQ (whole.size(), 15u);
}

TEST_F (XModHostParametersTest, CurvedRangesMapTheMiddleOfTheirTravel)
{
    auto list = create();

    struct Case { const char* id; float normalised, expected, tolerance; };
    // The LFO rate is exponential: 2^(14x - 6) gives 1/64 at 0, 2 at one half and 256 at 1. Attack
    // follows 256 * (2^(16x) - 1) / 65535, about 0.996 at one half, and the fade-in does the same
    // with 12 in place of 16, about 3.94. Both curves start at exactly 0. The signed settings are
    // linear: 0.25 on -1 to 1 is -0.5. Tolerances grow with the expected value because float
    // precision is relative.
    const Case cases[] {
        { "CutoffLfoRate",   0.5f, 2.0f,                     1.0e-5f },
        { "CutoffLfoRate",   0.0f, 1.0f / 64.0f,             1.0e-7f },
        { "CutoffLfoRate",   1.0f, 256.0f,                   1.0e-3f },
        { "CutoffEnvAttack", 0.5f, 256.0f * 255.0f / 65535.0f, 1.0e-5f },
        { "CutoffEnvAttack", 1.0f, 256.0f,                   1.0e-3f },
        { "CutoffLfoFadeIn", 0.5f, 256.0f * 63.0f / 4095.0f, 1.0e-5f },
        { "CutoffEnvSusLvl", 0.25f, -0.5f,                   1.0e-6f },
        { "CutoffEnvAmp",    0.75f, 0.5f,                    1.0e-6f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (find (list, c.id).convertFrom0to1 (c.normalised), c.expected, c.tolerance) << c.id << " at " << c.normalised;
}

TEST_F (XModHostParametersTest, ValueTextsOfPercentShapeAndResyncSettings)
{
    auto list = create();

    struct Case { const char* id; float value; const char* text; };
    // Percent texts drop needless decimals: 0.125 becomes "12.5 %" but 1 becomes "100 %". Resync
    // reads as a percentage below its maximum and as "Off" at the maximum. Shape values are
    // indices into a list of names.
    const Case cases[] {
        { "CutoffLfoDepth",  0.125f, "12.5 %" },
        { "CutoffLfoDepth",  1.0f,   "100 %" },
        { "CutoffLfoDepth",  0.0f,   "0 %" },
        { "CutoffEnvAmp",   -0.5f,   "-50 %" },
        { "CutoffLfoResync", 1.0f,   "Off" },
        { "CutoffLfoResync", 0.5f,   "50 %" },
        { "CutoffLfoShape",  0.0f,   "Sine" },
        { "CutoffLfoShape",  8.0f,   "Red Noise" },    // the fallback names: Red before Brown
        { "CutoffLfoShape",  9.0f,   "Brown Noise" },
    };

    for (const auto& c : cases)
    {
        auto& parameter = find (list, c.id);
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.value), 0), c.text) << c.id << " at " << c.value;
    }

    // The opposite direction: parsing returns a normalised value, which is converted to the plain
    // 0.25 that "25 %" stands for.
    EXPECT_NEAR (find (list, "CutoffLfoDepth").convertFrom0to1 (find (list, "CutoffLfoDepth").getValueForText ("25 %")), 0.25f, 1.0e-6f);
}

TEST_F (XModHostParametersTest, TimeTextsFollowTheDisplayMode)
{
    auto list = create();
    auto& attack = find (list, "CutoffEnvAttack");

    struct Case { int displayMode; double bpm; float beats; const char* text; };
    // Beats print as a fraction, and times as beats * 60 / bpm, so one beat at 120 bpm is half a
    // second. The comparison is of whole strings, so the fifth decimal counts too.
    const Case cases[] {
        { ohm::mppi::TimeUnit::beats,        120.0, 2.0f,  "2/1 Beats" },
        { ohm::mppi::TimeUnit::beats,        120.0, 0.25f, "1/4 Beats" },
        { ohm::mppi::TimeUnit::seconds,      120.0, 1.0f,  "0.50000 S" },
        { ohm::mppi::TimeUnit::milliseconds, 120.0, 1.0f,  "0.50000 S" },   // seconds, through the millisecond text
        { ohm::mppi::TimeUnit::seconds,       60.0, 1.0f,  "1.00001 S" },
    };

    // The same parameter is asked again after each change of the unit, so a text cached at
    // creation would fail here.
    for (const auto& c : cases)
    {
        unit.displayMode = c.displayMode;
        unit.tempo = c.bpm;
        EXPECT_EQ (attack.getText (attack.convertTo0to1 (c.beats), 0), c.text) << "mode " << c.displayMode << " beats " << c.beats;
    }
}

TEST_F (XModHostParametersTest, TypedTimesBecomeBeatsAndUnreadableOnesKeepTheValue)
{
    auto list = create();
    auto& release = find (list, "CutoffEnvRelease");
    // Three beats differs from the default and from the results of the readable texts except "1.5
    // s", which makes a kept value recognisable in the last six cases.
    release.setValueNotifyingHost (release.convertTo0to1 (3.0f));
    // Read back rather than written as 3, because the trip through the curved normalised range may
    // round.
    const float current = release.convertFrom0to1 (release.getValue());

    struct Case { int displayMode; int mode; const char* text; float beats; };
    // A suffix decides the unit in either letter case: 250 ms at 120 bpm is 0.25 * 120 / 60 = 0.5
    // beats. A bare number takes its unit from mode, so "500" in milliseconds is one beat. "1000s"
    // would be 2000 beats and is limited to 256, while a typed zero yields 1/64 although the range
    // begins at 0.
    const Case cases[] {
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "250ms",  0.5f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "250 MS", 0.5f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "1000s",  256.0f },   // limited
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "1.5 s",  3.0f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "1/4",    0.25f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "1 1/2",  1.5f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::milliseconds, "500",    1.0f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::seconds,      "2",      4.0f },
        { ohm::mppi::TimeUnit::seconds, ohm::mppi::TimeUnit::seconds,      "0.25",   0.5f },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "0",      1.0f / 64.0f },
        // Nothing usable: the value stays as it was.
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "fast",   current },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "-2",     current },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "1/0",    current },
        { ohm::mppi::TimeUnit::beats,   ohm::mppi::TimeUnit::beats,        "-5 ms",  current },
        { ohm::mppi::TimeUnit::seconds, ohm::mppi::TimeUnit::seconds,      "",       current },
        { ohm::mppi::TimeUnit::seconds, ohm::mppi::TimeUnit::seconds,      "inf",    current },
    };

    for (const auto& c : cases)
    {
        unit.displayMode = c.displayMode;
        unit.mode = c.mode;
        // Parsing only returns a value and does not set it, so the parameter stays at three beats
        // and current remains valid for later cases.
        const float parsed = release.convertFrom0to1 (release.getValueForText (c.text));
        // The tolerance is mostly relative: about 0.026 at 256 beats, but under 0.000003 at 1/64.
        EXPECT_NEAR (parsed, c.beats, c.beats * 1.0e-4f + 1.0e-6f) << "'" << c.text << "' mode " << c.displayMode << "/" << c.mode;
    }
}

// Runs the clipboard against a real value tree with the destinations Cutoff and Pan, each with its
// own sub-parameters.
class XModClipboardTest : public ::testing::Test
{
protected:
    // Static because it runs while the processor member is being initialised; it uses only the
    // unit passed in.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout (ohm::mppi::TimeUnit& unit)
    {
        Generator generator (&unit, {});
        juce::AudioProcessorValueTreeState::ParameterLayout result;

        for (const auto* id : { "Cutoff", "Pan" })
        {
            auto list = generator.createFloatParameter (id, id, { 0.0f, 1.0f }, 0.5f, {}, nullptr, nullptr);
            // Moves ownership of the parameters into the layout, leaving empty pointers in the
            // list.
            result.add (list.begin(), list.end());
        }

        return result;
    }

    /** What the panel does on copy: every sub-parameter's suffix with its normalised value. */
    void copyFrom (const juce::String& source)
    {
        auto* description = dynamic_cast<XModProcessorParameterBase*> (processor.state.getParameter (source));
        ASSERT_NE (description, nullptr);

        // Slot order matters: seven LFO settings, the retrigger, then seven envelope settings, 15
        // in total.
        juce::StringArray ids (description->getLfoIds());
        ids.add (source + "LfoRetrigger");   // absent here: paste must skip it
        ids.addArray (description->getAdsrIds());
        ASSERT_EQ (ids.size(), 15);

        for (int i = 0; i < ids.size(); ++i)
        {
            auto* parameter = processor.state.getParameter (ids[i]);
            // Stripping the source ID leaves a suffix that fits another destination:
            // "CutoffEnvAmp" becomes "EnvAmp". An ID without a parameter is stored with value 0.
            clipboard.entries[size_t (i)] = { ids[i].substring (source.length()), parameter != nullptr ? parameter->getValue() : 0.0f };
        }

        clipboard.hasContent = true;
    }

    // The ID must exist, as the lookup result is dereferenced unchecked.
    float normalised (const juce::String& id) { return processor.state.getParameter (id)->getValue(); }

    // The unit and the undo manager are declared before the processor, whose initialiser uses
    // both, and are destroyed after it.
    ohm::mppi::TimeUnit unit;
    juce::UndoManager undo;
    TestProcessor processor { layout (unit), &undo };
    XModClipboard clipboard;
};

TEST_F (XModClipboardTest, PasteWritesEverySettingOfTheSourceToTheDestination)
{
    const juce::StringArray suffixes { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn",
                                       "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };

    // Gives the settings rising values from 0.05 to 0.83, so entries pasted into the wrong slot
    // show up. EnvAmp gets 0.77 against a default of 0.5, so pasting it is a real change.
    for (int i = 0; i < suffixes.size(); ++i)
        processor.state.getParameter ("Cutoff" + suffixes[i])->setValueNotifyingHost (0.05f + 0.06f * float (i));

    copyFrom ("Cutoff");
    clipboard.state = &processor.state;
    clipboard.destination = processor.state.getParameter ("Pan");

    // Counts value notifications, to tell a single write from repeated ones.
    struct Listener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    } listener;
    processor.state.getParameter ("PanEnvAmp")->addListener (&listener);

    // Names the open transaction, so that the empty name found after pasting proves that paste
    // began a new one.
    undo.beginNewTransaction ("before");
    clipboard.paste();

    for (const auto& suffix : suffixes)
        EXPECT_FLOAT_EQ (normalised ("Pan" + suffix), normalised ("Cutoff" + suffix)) << suffix;

    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (undo.getCurrentTransactionName(), juce::String());   // a transaction of its own
    EXPECT_FLOAT_EQ (normalised ("Pan"), 0.5f);                    // the destination itself is untouched
    // The listener is local while the processor lives on in the fixture, so it must be detached
    // before the scope ends.
    processor.state.getParameter ("PanEnvAmp")->removeListener (&listener);
}

TEST_F (XModClipboardTest, PasteWithoutContentOrDestinationChangesNothing)
{
    // Makes the source differ from Pan's depth of 0, so an unwanted paste would be visible.
    processor.state.getParameter ("CutoffLfoDepth")->setValueNotifyingHost (0.9f);
    copyFrom ("Cutoff");

    struct Case { bool hasContent; bool hasDestination; };
    // Each case removes one precondition and keeps the other, so each is shown to block the paste
    // by itself.
    for (const auto& c : { Case { false, true }, Case { true, false } })
    {
        clipboard.hasContent = c.hasContent;
        clipboard.state = &processor.state;
        clipboard.destination = c.hasDestination ? processor.state.getParameter ("Pan") : nullptr;

        undo.beginNewTransaction ("before");
        clipboard.paste();

        EXPECT_FLOAT_EQ (normalised ("PanLfoDepth"), 0.0f);
        // The kept name shows that paste returned before opening a transaction, leaving no empty
        // undo step.
        EXPECT_EQ (undo.getCurrentTransactionName(), "before");
    }
}

} // namespace
} // namespace korvane::test

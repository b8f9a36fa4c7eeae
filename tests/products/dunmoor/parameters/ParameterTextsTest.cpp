/*
 * Checks how values become text and how typed text becomes a value, both through real parameters
 * and by calling the formatting, parsing and curve functions directly. The fixture's tests go
 * through a processor, since some texts depend on a switch parameter that has to be set before the
 * text is asked for. textAt() and valueFor() only request a conversion and leave the parameter's
 * own value as it was. The tables behind them hold range units, and those two helpers convert to
 * and from 0..1.
 */
#include "ParameterSetFixture.h"

#include "dunmoor/parameters/FilterTexts.h"
#include "dunmoor/parameters/NumberFormat.h"
#include "dunmoor/parameters/RangeConversions.h"
#include "dunmoor/parameters/SyncTimeTexts.h"
#include "dunmoor/parameters/ValueTexts.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace dunmoor_test;
using namespace Dunmoor;

class ParameterTextsTest : public ::testing::Test
{
protected:
    // Takes value in range units and converts it, because getText() expects 0..1. The text belongs
    // to the value passed in, not to the parameter's current one.
    juce::String textAt (const char* id, float value)
    {
        auto* p = processor.parameter (id);
        return p->getText (p->convertTo0to1 (value), 0);
    }

    // The parsed result is normalised, so it is converted back to the range units used in the
    // tables.
    float valueFor (const char* id, const char* text)
    {
        auto* p = processor.parameter (id);
        return p->convertFrom0to1 (p->getValueForText (text));
    }

    ParameterSetProcessor processor;
};

// Texts that depend on another parameter: the sync switches and the filter slope.
TEST_F (ParameterTextsTest, TextsFollowTheirSwitchAtTheMomentTheyAreAsked)
{
    // Some rows repeat an id and value with the switch on and off, so a text that ignores its
    // switch fails.
    struct Case { const char* id; const char* switchId; bool on; float value; const char* text; };
    // Synced times count in quarter notes, so 16 is 4/1 and 0.125 is 1/32, and a value between
    // divisions shows a near one: 0.3 gives 1/8T, which stands at 1/3. Unsynced, LfoSpeed is a
    // period in seconds, so 0.333333 shows as 1 / 0.333333 = 3.00 Hz. With the slope switch on,
    // FilterEnv reads as bipolar: 0.5 is 0.00 % and 0 is -100.00 %.
    const Case cases[] = {
        { "LfoSpeed", "LfoSync", true, 0.333333f, "1/8T" },
        { "LfoSpeed", "LfoSync", true, 16.0f, "4/1" },
        { "LfoSpeed", "LfoSync", true, 0.03125f, "1/128" },
        { "LfoSpeed", "LfoSync", true, 0.3f, "1/8T" },
        { "LfoSpeed", "LfoSync", false, 0.333333f, "3.00 Hz" },
        { "LfoDelay", "LfoSync", true, 0.1f, "Off" },
        { "LfoDelay", "LfoSync", true, 0.7f, "1/8D" },
        { "LfoDelay", "LfoSync", false, 0.251f, "251 ms" },
        { "DelayTimeLeft", "DelaySync", true, 0.125f, "1/32" },
        { "DelayTimeLeft", "DelaySync", true, 4.0f, "1/1" },
        { "DelayTimeRight", "DelaySync", true, 0.17f, "1/16T" },
        { "DelayTimeRight", "DelaySync", false, 4.0f, "4000 ms" },
        { "FilterFrequency", "FilterSlope", true, 1.0f, "12000 Hz" },
        { "FilterFrequency", "FilterSlope", true, 0.95f, "12000 Hz" },
        { "FilterFrequency", "FilterSlope", true, 0.0f, "20 Hz" },
        { "FilterFrequency", "FilterSlope", false, 0.0f, "115 Hz" },
        { "FilterEnv", "FilterSlope", true, 0.5f, "0.00 %" },
        { "FilterEnv", "FilterSlope", true, 0.0f, "-100.00 %" },
        { "FilterEnv", "FilterSlope", false, 0.5f, "50.00 %" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value) + (c.on ? " synced" : ""));
        // Set again for each row, since the processor and its switches carry over from the row
        // before.
        processor.set (c.switchId, c.on ? 1.0f : 0.0f);
        EXPECT_EQ (textAt (c.id, c.value), juce::String (c.text));
    }
}

TEST_F (ParameterTextsTest, SwitchingTheSlopeChangesTheTextButNotTheValue)
{
    // Compared exactly after the switch: the slope may change how the value is read, but not the
    // value.
    const auto before = processor.plain ("FilterEnv");
    processor.set ("FilterSlope", 1.0f);
    EXPECT_EQ (processor.plain ("FilterEnv"), before);
    // 0.00 % is what a stored 0.5 reads once the slope is on; with it off the same value reads
    // 50.00 %.
    EXPECT_EQ (processor.parameter ("FilterEnv")->getCurrentValueAsText(), juce::String ("0.00 %"));
}

TEST_F (ParameterTextsTest, TypedTextsBecomeValues)
{
    // A null switchId marks a text that needs no switch; such rows leave the switches as earlier
    // rows set them.
    struct Case { const char* switchId; bool on; const char* id; const char* text; float value; };
    // Volume text is in decibels, so -6 gives 10^(-6 / 20) = 0.5012. The mixer text leads with the
    // first share while the value is the second, so 40 becomes 1 - 0.40 = 0.6. SeqOctave is stored
    // two above its offset, so +1 becomes 3. A typed 2 for LfoSpeed means 2 Hz, a period of 1 / 2
    // = 0.5. Numbers below a range land on its lower end, as -5 does for HpfFrequency.
    const Case cases[] = {
        { "LfoSync", true, "LfoDelay", "Off", 0.1f },
        { "LfoSync", true, "LfoSpeed", "1/4", 1.0f },
        { "LfoSync", true, "LfoSpeed", "2", 0.5f },            // not a division: read as hertz
        { "LfoSync", false, "LfoSpeed", "0", 16.0f },          // no rate at all: the slowest
        { "LfoSync", false, "LfoDelay", "250", 0.25f },
        { "DelaySync", true, "DelayTimeLeft", "1/16T", 1.0f / 6.0f },
        { "DelaySync", false, "DelayTimeLeft", "1000 ms", 1.0f },
        { "FilterSlope", true, "FilterEnv", "0", 0.5f },
        { "FilterSlope", false, "FilterEnv", "25", 0.25f },
        { nullptr, false, "Volume", "-6", 0.5011872f },
        { nullptr, false, "Volume", "-6.00 dB", 0.5011872f },
        { nullptr, false, "Volume", "-INF dB", 0.0f },
        { nullptr, false, "OscsMixerLevel", "75.00/25.00 %", 0.25f },
        { nullptr, false, "OscsMixerLevel", "40", 0.6f },
        { nullptr, false, "Osc2Detune", "-12.5 cents", -12.5f },
        { nullptr, false, "Osc2Semitone", "7 ST", 7.0f },
        { nullptr, false, "HpfFrequency", "", 0.0f },
        { nullptr, false, "HpfFrequency", "0", 0.0f },
        { nullptr, false, "HpfFrequency", "-5", 0.0f },
        { nullptr, false, "HpfFrequency", "+5", 0.0f },
        { nullptr, false, "HpfFrequency", "20 Hz", 0.0f },
        { nullptr, false, "HpfFrequency", "7500", 1.0f },
        { nullptr, false, "Env1Attack", "6000 ms", 1.0f },
        { nullptr, false, "Env1Attack", "-3", 0.0f },
        { nullptr, false, "Porta", "250 ms", 0.5f },
        { nullptr, false, "SeqOctave", "+1", 3.0f },
        { nullptr, false, "SeqOctave", "0", 2.0f },
        { nullptr, false, "UnisonDetune", "Off", 0.0f },
        { nullptr, false, "ReverbDamping", "-100.00 %", -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " typed \"" + c.text + "\"");

        if (c.switchId != nullptr)
            processor.set (c.switchId, c.on ? 1.0f : 0.0f);

        // The tolerance leaves room for rounding in the curves that the value passes through on
        // its way to 0..1 and back.
        EXPECT_NEAR (valueFor (c.id, c.text), c.value, 2.0e-4f);
    }
}

// Typing the name a selector shows selects that entry, even where the names are numbers.
TEST_F (ParameterTextsTest, TypingAChoiceNameSelectsIt)
{
    struct Case { const char* id; const char* text; float value; };
    // Names are matched first, ignoring case and outer spaces, and a number counts as an index
    // only when no name fits. In Osc2Range the text 2 is the name of entry 3, while in
    // Osc1Waveform, where it names nothing, it selects index 2.
    const Case cases[] = {
        { "Osc1Waveform", "Sine", 1.0f },
        { "Osc2Waveform", "square", 2.0f },
        { "SubWaveform", " Saw ", 0.0f },
        { "Osc2Range", "2", 3.0f },          // the name "2", not index 2
        { "Osc2Range", "16", 0.0f },
        { "SubOct", "-2", 1.0f },
        { "SeqRate", "1/16t", 14.0f },
        { "KeyboardMode", "Single (Legato)", 1.0f },
        { "Osc1Waveform", "2", 2.0f },       // not a name: the typed index
        { "Osc1Waveform", "Triangle", 0.0f },
        { "FilterSlope", "24dB", 1.0f },
        { "FilterSlope", "12dB", 0.0f },
        { "HpfMode", "24db", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " typed \"" + c.text + "\"");
        // Exact, because a choice is a whole index.
        EXPECT_EQ (valueFor (c.id, c.text), c.value);
    }
}

TEST (NumberFormat, LeadingNumberTakesOnlyDecimalNumbers)
{
    struct Case { const char* text; double value; };
    // Reading stops at the first character that can't continue a decimal number: 0x10 gives the 0
    // before the x, 1e drops its unfinished exponent, and -2.5e1x gives -25. Words such as inf and
    // nan, and the overflowing 1e999, give 0, so the result stays finite.
    const Case cases[] = {
        { "inf", 0.0 }, { "-INF dB", 0.0 }, { "nan", 0.0 }, { "NaN(1)", 0.0 }, { "infinity", 0.0 },
        { "0x10", 0.0 }, { "1e999", 0.0 }, { "", 0.0 }, { "-", 0.0 }, { "abc", 0.0 }, { ".", 0.0 },
        { "  -2.5e1x", -25.0 }, { "1e", 1.0 }, { ".5 s", 0.5 }, { "+7.", 7.0 }, { "12.5 %", 12.5 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberFormat::leadingNumber (c.text), c.value) << "\"" << c.text << "\"";
}

TEST_F (ParameterTextsTest, TypedInfinityOrNaNNeverBecomesAValue)
{
    struct Case { const char* id; const char* text; float value; };
    // A text without a usable number counts as 0 in the displayed unit, so the stored value
    // depends on the scale: for Volume, 0 dB is 10^(0 / 20) = 1, not 0.
    const Case cases[] = {
        { "Porta", "inf", 0.0f },              // clamping would otherwise make it 500 ms
        { "Env1Attack", "inf ms", 0.0f },
        { "LfoSpeed", "inf", 16.0f },          // a rate of 0: the slowest setting
        { "Vintage", "nan", 0.0f },
        { "Volume", "inf dB", 1.0f },          // no number: 0 dB
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " typed \"" + c.text + "\"");
        // A NaN or infinite result fails here as well, since its difference from the expected
        // value is not within the tolerance.
        EXPECT_NEAR (valueFor (c.id, c.text), c.value, 1.0e-6f);
    }
}

TEST (ValueTexts, FormsOfTheFamilies)
{
    struct Case { juce::String actual; const char* expected; };
    // Envelope times follow maximum * position^6: 6 s * 0.5^6 = 0.09375 s, shown as 94 ms, and 6 s
    // * 0.2^6 = 0.000384 s, shown as 0.384 ms. Cents are cut towards zero, so -12.5 shows -12 and
    // -0.7 shows 0 with no minus sign. percentText also drops the sign of a value that rounds to
    // zero. A choice index past the last name, such as 2 with two names, gives an empty text.
    const Case cases[] = {
        { ValueTexts::percentText (0.123456f), "12.35 %" },
        { ValueTexts::percentText (-1.0f), "-100.00 %" },
        { ValueTexts::percentText (-0.00001f), "0.00 %" },
        { ValueTexts::bipolarPercentText (0.5f), "0.00 %" },
        { ValueTexts::bipolarPercentText (0.49999f), "0.00 %" },
        { ValueTexts::mixText (0.25f), "75.00/25.00 %" },
        { ValueTexts::gainText (0.5011872f), "-6.00 dB" },
        { ValueTexts::gainText (1.0e-6f), "-INF dB" },
        { ValueTexts::semitonesText (-3.456f), "-3.46 ST" },
        { ValueTexts::centsText (12.345f), "12 cents" },
        { ValueTexts::centsText (-0.7f), "0 cents" },
        { ValueTexts::centsText (-12.5f), "-12 cents" },
        { ValueTexts::secondsText (0.25f), "0.25 s" },
        { ValueTexts::portamentoText (0.5f), "250 ms" },
        { ValueTexts::envelopeTimeText (0.2f, 6.0f), "0.384 ms" },
        { ValueTexts::envelopeTimeText (0.5f, 6.0f), "94 ms" },
        { ValueTexts::envelopeTimeText (0.5f, 9.1f), "142 ms" },
        { ValueTexts::highPassText (0.5f), "488 Hz" },
        { ValueTexts::octaveOffsetText (3), "+1" },
        { ValueTexts::octaveOffsetText (0), "-2" },
        { ValueTexts::octaveOffsetText (2), "0" },
        { ValueTexts::detuneText (0.0f), "Off" },
        { ValueTexts::choiceText ({ "a", "b" }, 2), "" },
        { SyncTimeTexts::lfoRateText (0.333333f, false), "3.00 Hz" },
        { SyncTimeTexts::lfoRateText (16.0f, false), "0.06 Hz" },
        { SyncTimeTexts::delayTimeText (0.125f, false), "125 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, juce::String (c.expected));
}

TEST (SyncTimeTexts, EverySyncValueHasADivisionName)
{
    using namespace SyncTimeTexts;
    // Pairs the values a parameter can snap to with the map that names them. count fixes the
    // length, so a lost or added division is noticed.
    struct Family { const std::vector<float>& values; const DivisionMap& names; std::size_t count; };
    const Family families[] = {
        { lfoRateSyncValues(), divisionNames(), 18 },
        { lfoDelaySyncValues(), divisionNamesWithOff(), 17 },
        { delayTimeSyncValues(), divisionNames(), 14 },
    };

    for (const auto& family : families)
    {
        EXPECT_EQ (family.values.size(), family.count);
        EXPECT_TRUE (std::is_sorted (family.values.begin(), family.values.end()));

        for (auto v : family.values)
        {
            // The name found for a value must lead back to that value. Two values sharing one name
            // would fail, as only one of them could come back.
            const auto text = syncedText (family.values, family.names, v);
            float back = 0.0f;
            EXPECT_TRUE (syncedValue (family.names, text, back)) << v << " shows " << text;
            // Exact on purpose: the parsed value must be the list entry itself, not one near it.
            EXPECT_EQ (back, v);
        }
    }
}

TEST (FilterTexts, FastLogStaysCloseToTheLogarithm)
{
    // The points lie on both sides of 1, where the logarithm changes sign, and run from small
    // fractions up to 1000.
    for (float y : { 0.001f, 0.5f, 1.0f, 1.5f, 2.0f, 30.5f, 600.0f, 1000.0f })
        EXPECT_NEAR (FilterTexts::fastLog (y), std::log (y), 2.0e-4f) << y;
}

TEST (FilterTexts, CutoffReachesItsCapWhereTheCurveSaysSo)
{
    // The curve is 20 Hz * 1000^p, so it meets the 12000 Hz cap where 1000^p = 600, at p = log 600
    // / log 1000, about 0.926. The two offsets keep clear of that point because the text uses an
    // approximated curve; 0.005 below it the cutoff is about 11590 Hz.
    const auto capPosition = static_cast<float> (std::log (600.0) / std::log (1000.0));
    EXPECT_EQ (FilterTexts::cutoffText (capPosition + 0.002f, true), juce::String ("12000 Hz"));
    EXPECT_NE (FilterTexts::cutoffText (capPosition - 0.005f, true), juce::String ("12000 Hz"));
}

TEST (RangeConversions, EndsAndMiddlesOfTheCurves)
{
    using namespace RangeConversions;
    struct Case { float actual; float expected; };
    // The middle of a logarithmic range is the geometric mean: sqrt(0.125 * 4) = sqrt(0.5), about
    // 0.707. Inputs outside the range are clamped to the nearer end, so position 2 gives 4, and a
    // value of 0, which has no finite logarithm, gives position 0. The inverted range has its
    // maximum at position 0.
    const Case cases[] = {
        { gainCurveFrom0to1 (0.0f, 1.0f, 0.0f), 0.0f },
        { gainCurveFrom0to1 (0.0f, 1.0f, 0.5f), 0.2f },
        { gainCurveFrom0to1 (0.0f, 1.0f, 1.0f), 1.0f },
        { gainCurveTo0to1 (0.0f, 1.0f, 0.2f), 0.5f },
        { gainCurveTo0to1 (0.0f, 1.0f, -1.0f), 0.0f },
        { logRangeFrom0to1 (0.125f, 4.0f, 0.5f), std::sqrt (0.5f) },
        { logRangeFrom0to1 (0.125f, 4.0f, -1.0f), 0.125f },
        { logRangeFrom0to1 (0.125f, 4.0f, 2.0f), 4.0f },
        { logRangeTo0to1 (0.125f, 4.0f, 8.0f), 1.0f },
        { logRangeTo0to1 (0.125f, 4.0f, 0.0f), 0.0f },
        { invertedLogRangeFrom0to1 (0.03125f, 16.0f, 0.0f), 16.0f },
        { invertedLogRangeFrom0to1 (0.03125f, 16.0f, 1.0f), 0.03125f },
        { invertedLogRangeTo0to1 (0.03125f, 16.0f, 16.0f), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, 1.0e-6f);
}

} // namespace

/*
 * Checks the float parameter's conversions between normalised values, host units and text.
 * setValue takes 0..1, clamps and snaps it through the range, stores host units in value and
 * reports them to valueChanged; getValue converts back to 0..1. getText and getValueForText also
 * work on normalised values, so the tests convert their expected figures through the parameter's
 * range. Further tests cover ranges shared by reference, custom text functions and heap use.
 */
#include "core/parameters/ProcessorParameterFloat.h"

#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using korvane::ProcessorParameterFloat;

// Records the host-unit values handed to valueChanged, one entry per call, so that both the values
// and the number of calls can be checked.
class RecordingFloat : public ProcessorParameterFloat
{
public:
    using ProcessorParameterFloat::ProcessorParameterFloat;
    void valueChanged (float newValue) override { changes.push_back (newValue); }
    std::vector<float> changes;
};

TEST (ProcessorParameterFloat, ShowsAsManyDecimalsAsTheIntervalNeeds)
{
    struct Case { float start, end, interval, value; int maximumLength; const char* expected; };

    // The interval sets the decimals: 0.01 gives two, 0.5 gives one, 1 gives none, and an interval
    // of 0 gives seven. A maximum length of 0 means no limit, while 3 cuts "0.50" to "0.5".
    const Case cases[] = {
        { 0.0f, 1.0f, 0.01f, 0.5f, 0, "0.50" },
        { 0.0f, 1.0f, 0.01f, 0.5f, 3, "0.5" },
        { 0.0f, 1.0f, 0.01f, 0.5f, 100, "0.50" },
        { 0.0f, 10.0f, 1.0f, 1.0f, 0, "1" },
        { 0.0f, 1.0f, 0.0f, 0.5f, 0, "0.5000000" },
        { 0.0f, 10.0f, 0.5f, 2.5f, 0, "2.5" },
        { 0.0f, 10.0f, 0.25f, 2.25f, 0, "2.25" },
        { 0.0f, 1.0f, 0.001f, 0.125f, 0, "0.125" },
        { -10.0f, 10.0f, 0.1f, -2.5f, 0, "-2.5" },
        { 20.0f, 20000.0f, 1.0f, 20000.0f, 0, "20000" },      // no scientific notation
        { 0.0f, 2000000.0f, 2.0f, 1999998.0f, 0, "1999998" },
    };

    for (const auto& c : cases)
    {
        ProcessorParameterFloat parameter ("p", "P", { c.start, c.end, c.interval }, c.start);
        // getText expects a normalised value, so the host value is converted first; 20000 in
        // 20..20000 becomes 1.
        const auto normalised = parameter.range.convertTo0to1 (c.value);
        EXPECT_EQ (parameter.getText (normalised, c.maximumLength), juce::String (c.expected))
            << "interval " << c.interval << ", value " << c.value;
    }
}

TEST (ProcessorParameterFloat, ASharedRangeIsUsedInPlaceAndConvertsLikeAnOwnedCopy)
{
    // SharedRange makes a parameter refer to this object, so it has to outlive both parameters.
    // Being declared first, it is destroyed last. The arguments are start, end, interval and skew.
    const juce::NormalisableRange<float> shared (0.0f, 10.0f, 0.5f, 0.5f);
    ProcessorParameterFloat first ("a", "A", ProcessorParameterFloat::SharedRange { shared }, 3.3f);
    ProcessorParameterFloat second ("b", "B", ProcessorParameterFloat::SharedRange { shared }, 3.3f);
    ProcessorParameterFloat owned ("c", "C", shared, 3.3f);

    // Comparing addresses proves that no copy was made; equal contents would not show that.
    EXPECT_EQ (&first.getNormalisableRange(), &shared);
    EXPECT_EQ (&second.range, &shared);
    EXPECT_NE (&owned.range, &shared);
    EXPECT_FLOAT_EQ (first.getDefaultValue(), owned.getDefaultValue());

    for (const float normalised : { 0.0f, 0.2f, 0.33f, 0.75f, 1.0f })
    {
        SCOPED_TRACE (normalised);
        first.setValue (normalised);
        owned.setValue (normalised);
        EXPECT_FLOAT_EQ (first.value.load(), owned.value.load());
        EXPECT_FLOAT_EQ (first.getValue(), owned.getValue());
        EXPECT_EQ (first.getText (normalised, 0), owned.getText (normalised, 0));
    }

    // The starting value is held as given, 3.3, although the interval of 0.5 would snap it to 3.5.
    EXPECT_FLOAT_EQ (second.value.load(), 3.3f);   // sharing a range shares no value
}

TEST (ProcessorParameterFloat, TextShowsTheSnappedAndClampedValue)
{
    ProcessorParameterFloat parameter ("p", "P", { 0.0f, 10.0f, 0.5f }, 0.0f);

    EXPECT_EQ (parameter.getText (0.33f, 0), "3.5");   // 3.3 snaps to the interval
    // Normalised input beyond 0..1 is clamped before it is shown, so 1.7 reads as the range end
    // and -2 as its start.
    EXPECT_EQ (parameter.getText (1.7f, 0), "10.0");
    EXPECT_EQ (parameter.getText (-2.0f, 0), "0.0");
}

TEST (ProcessorParameterFloat, ReadsTheLeadingNumberOfATypedText)
{
    // Range -1..1, so a text read as 0 gives 0.5 and an infinity would give 1.
    struct Case { const char* text; float expectedValue; };

    const Case cases[] = {
        { "0.25", 0.25f },
        { "  -0.5 dB", -0.5f },
        { "+0.75", 0.75f },
        { "1e-1", 0.1f },
        { "7", 1.0f },             // clamped to the range
        { "abc", 0.0f },
        { "", 0.0f },
        { "inf", 0.0f },
        { "-inf", 0.0f },
        { "nan", 0.0f },
        { "1e999", 0.0f },         // overflows to infinity
        { "1e39", 0.0f },          // beyond the float range
    };

    // An interval of 0 turns snapping off, so parsed values such as 0.25 arrive unrounded. That
    // one normalises to (0.25 + 1) / 2 = 0.625.
    ProcessorParameterFloat parameter ("p", "P", { -1.0f, 1.0f, 0.0f }, 0.0f);

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (parameter.getValueForText (c.text), parameter.range.convertTo0to1 (c.expectedValue))
            << "text \"" << c.text << "\"";
}

TEST (ProcessorParameterFloat, NonFiniteResultOfACustomParserCountsAsZero)
{
    ProcessorParameterFloat parameter ("p", "P", { -1.0f, 1.0f }, 0.0f, {}, juce::AudioProcessorParameter::genericParameter,
                                       nullptr, [] (const juce::String&) { return std::numeric_limits<float>::infinity(); });

    // Host value 0 lies in the middle of -1..1, hence 0.5. Clamping the infinity instead would
    // have given 1.
    EXPECT_FLOAT_EQ (parameter.getValueForText ("anything"), 0.5f);
}

TEST (ProcessorParameterFloat, SetValueSnapsClampsAndReportsHostUnits)
{
    RecordingFloat parameter ("p", "P", { 0.0f, 10.0f, 0.5f }, 4.0f);

    struct Case { float normalised; float expectedValue; };
    // With 0..10 in steps of 0.5, 0.33 becomes 3.3 and snaps to 3.5. NaN ends at the start of the
    // range.
    const Case cases[] = {
        { 0.33f, 3.5f },
        { 1.0f, 10.0f },
        { 1.5f, 10.0f },
        { -0.5f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& c : cases)
    {
        parameter.setValue (c.normalised);
        EXPECT_FLOAT_EQ (parameter.value.load(), c.expectedValue) << "normalised " << c.normalised;
        // The range is linear and starts at 0, so dividing by 10 gives the normalised value. The
        // first case reads back as 0.35, not the 0.33 that was set.
        EXPECT_FLOAT_EQ (parameter.getValue(), c.expectedValue / 10.0f);
        ASSERT_FALSE (parameter.changes.empty());
        EXPECT_FLOAT_EQ (parameter.changes.back(), c.expectedValue);
    }

    // The callback runs once per setValue call even if the result stays the same: 1.0 and 1.5 both
    // give 10, and -0.5 and NaN both give 0.
    EXPECT_EQ (parameter.changes.size(), std::size (cases));
}

TEST (ProcessorParameterFloat, DescribesItselfAsContinuous)
{
    ProcessorParameterFloat parameter ("cutoff", "Cutoff", { 0.0f, 10.0f, 0.5f, 0.5f }, 3.3f, "Hz",
                                       juce::AudioProcessorParameter::outputGain);

    EXPECT_EQ (parameter.getParameterID(), "cutoff");
    EXPECT_EQ (parameter.getName (100), "Cutoff");
    EXPECT_EQ (parameter.getLabel(), "Hz");
    EXPECT_EQ (parameter.getCategory(), juce::AudioProcessorParameter::outputGain);
    EXPECT_EQ (parameter.getVersionHint(), 1);
    // The parameter counts as continuous even though an interval of 0.5 leaves just 21 legal
    // values in 0..10.
    EXPECT_EQ (parameter.getNumSteps(), std::numeric_limits<int>::max());
    EXPECT_FALSE (parameter.isDiscrete());
    EXPECT_FALSE (parameter.isBoolean());
    // defaultValue keeps the constructor argument in host units, unsnapped, while getDefaultValue
    // snaps 3.3 to 3.5 and normalises it with the skew: 0.35 to the power 0.5, about 0.59.
    EXPECT_FLOAT_EQ (parameter.defaultValue, 3.3f);
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), parameter.range.convertTo0to1 (3.5f));   // snapped, then skewed
    EXPECT_EQ (&parameter.getNormalisableRange(), &parameter.range);

    EXPECT_TRUE (parameter.isAutomatable());
    // The flag can change after construction, and isAutomatable follows it.
    parameter.automatable = false;
    EXPECT_FALSE (parameter.isAutomatable());
}

TEST (ProcessorParameterFloat, UsesTheCallersTextFunctions)
{
    ProcessorParameterFloat parameter ("p", "P", { 0.0f, 100.0f, 1.0f }, 0.0f, {}, juce::AudioProcessorParameter::genericParameter,
                                       [] (float v, int) { return juce::String (v, 0) + " %"; },
                                       [] (const juce::String& text) { return text.getFloatValue() * 100.0f; });

    EXPECT_EQ (parameter.getText (0.25f, 0), "25 %");
    // The parser returns host units, not a normalised value: "0.5" becomes 50, which is 0.5 of
    // 0..100.
    EXPECT_FLOAT_EQ (parameter.getValueForText ("0.5"), 0.5f);
}

TEST (ProcessorParameterFloat, ValueAccessNeedsNoHeap)
{
    ProcessorParameterFloat parameter ("p", "P", { 0.0f, 1.0f, 0.01f }, 0.5f);

    // Created after the parameter, so allocations made while constructing it stay out of the
    // count. The result is checked after the count is read, which keeps that assertion out too.
    korvane::test::AllocationCounter counter;
    parameter.setValue (0.25f);
    const auto value = parameter.getValue();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_FLOAT_EQ (value, 0.25f);
}

} // namespace

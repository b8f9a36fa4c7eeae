/*
 * Checks the integer parameter's rounding, step count, range sharing, defaults and texts. setValue
 * maps 0..1 onto the bounds, rounds to a whole number, stores it in value and passes it to
 * valueChanged as an int; getValue returns the normalised position of the rounded number.
 * Parameters with equal bounds use one range object, which is checked by address. Text goes
 * through the built-in decimal conversion or the caller's functions, and parsed numbers are
 * clamped to the bounds.
 */
#include "core/parameters/ProcessorParameterInt.h"

#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

namespace
{

using korvane::ProcessorParameterInt;

// Records the integers passed to valueChanged, so that the callback can be checked separately from
// the float held in value.
class RecordingInt : public ProcessorParameterInt
{
public:
    using ProcessorParameterInt::ProcessorParameterInt;
    void valueChanged (int newValue) override { changes.push_back (newValue); }
    std::vector<int> changes;
};

TEST (ProcessorParameterInt, SetValueRoundsHalvesToEven)
{
    struct Case { int minimum, maximum; float normalised; float expectedValue; };

    // Halves go to the even neighbour: 1.5 and 2.5 both become 2, where rounding halves up would
    // turn 2.5 into 3. The comments give the host value before rounding, for example -2 + 4 *
    // 0.375 = -0.5.
    const Case cases[] = {
        { 0, 3, 0.5f, 2.0f },      // 1.5
        { 0, 5, 0.5f, 2.0f },      // 2.5
        { 0, 6, 0.75f, 4.0f },     // 4.5
        { 0, 10, 0.75f, 8.0f },    // 7.5
        { 0, 2, 0.25f, 0.0f },     // 0.5
        { 0, 3, 0.4f, 1.0f },      // 1.2
        { -2, 2, 0.375f, 0.0f },   // -0.5
        { -2, 2, 0.125f, -2.0f },  // -1.5
        { 0, 3, 1.4f, 3.0f },      // clamped
        { 0, 3, -1.0f, 0.0f },
        { 1, 16, 1.0f, 16.0f },
    };

    for (const auto& c : cases)
    {
        // A new parameter per case starts at its minimum, so the single expected entry must come
        // from setValue. Cases that land on the minimum again still have to report once.
        RecordingInt parameter ("i", "I", c.minimum, c.maximum, c.minimum);
        parameter.setValue (c.normalised);

        SCOPED_TRACE (testing::Message() << c.minimum << ".." << c.maximum << " at " << c.normalised);
        EXPECT_EQ (parameter.value.load(), c.expectedValue);
        ASSERT_EQ (parameter.changes.size(), 1u);
        EXPECT_EQ (parameter.changes.front(), static_cast<int> (c.expectedValue));
        // The position is that of the rounded number, not of the input: 0..5 at 0.5 stores 2 and
        // reads back as 0.4.
        EXPECT_FLOAT_EQ (parameter.getValue(), (c.expectedValue - static_cast<float> (c.minimum))
                                                   / static_cast<float> (c.maximum - c.minimum));
    }
}

TEST (ProcessorParameterInt, CountsOneStepPerInteger)
{
    struct Case { int minimum, maximum, steps; };
    // Both ends count, so the number of steps is maximum - minimum + 1: -24..24 has 49, and equal
    // bounds have 1.
    const Case cases[] = { { 0, 3, 4 }, { 1, 16, 16 }, { -24, 24, 49 }, { 5, 5, 1 } };

    for (const auto& c : cases)
    {
        ProcessorParameterInt parameter ("i", "I", c.minimum, c.maximum, c.minimum);
        EXPECT_EQ (parameter.getNumSteps(), c.steps) << c.minimum << ".." << c.maximum;
        EXPECT_TRUE (parameter.isDiscrete());
        EXPECT_FALSE (parameter.isBoolean());
        EXPECT_EQ (parameter.getNormalisableRange().interval, 1.0f);
    }
}

TEST (ProcessorParameterInt, ParametersWithTheSameBoundsShareOneRange)
{
    ProcessorParameterInt a ("a", "A", 0, 9, 0), b ("b", "B", 0, 9, 4);
    // Each of these differs from a in one bound, so a lookup that compared just the start or just
    // the end would wrongly share the range.
    ProcessorParameterInt sameStart ("c", "C", 0, 5, 0), sameEnd ("d", "D", -3, 9, 0);

    EXPECT_EQ (&a.getNormalisableRange(), &b.getNormalisableRange());
    EXPECT_NE (&a.getNormalisableRange(), &sameStart.getNormalisableRange());
    EXPECT_NE (&a.getNormalisableRange(), &sameEnd.getNormalisableRange());

    // Each still converts with its own bounds.
    EXPECT_FLOAT_EQ (b.getValue(), 4.0f / 9.0f);
    EXPECT_FLOAT_EQ (sameStart.getNormalisableRange().convertFrom0to1 (1.0f), 5.0f);
    EXPECT_FLOAT_EQ (sameEnd.getNormalisableRange().convertFrom0to1 (0.0f), -3.0f);
}

TEST (ProcessorParameterInt, DefaultIsStoredNormalisedAndClamped)
{
    struct Case { int minimum, maximum, defaultValue; float expectedNormalised; float expectedValue; };
    // Defaults outside the bounds are clamped before normalising: 10 in 0..3 becomes 3, stored as
    // 1.0.
    const Case cases[] = {
        { 0, 4, 1, 0.25f, 1.0f },
        { -2, 2, 0, 0.5f, 0.0f },
        { 0, 3, 10, 1.0f, 3.0f },
        { 0, 3, -7, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ProcessorParameterInt parameter ("i", "I", c.minimum, c.maximum, c.defaultValue);
        EXPECT_FLOAT_EQ (parameter.getDefaultValue(), c.expectedNormalised) << "default " << c.defaultValue;
        // Here defaultValue is normalised, unlike in ProcessorParameterFloat, where it holds host
        // units.
        EXPECT_FLOAT_EQ (parameter.defaultValue, c.expectedNormalised);
        EXPECT_EQ (parameter.value.load(), c.expectedValue);
    }

    // Equal bounds leave a range of zero width, where normalising would divide 0 by 0. The default
    // is expected to be 0, and any position still shows the one legal number.
    ProcessorParameterInt single ("i", "I", 5, 5, 5);
    EXPECT_EQ (single.getDefaultValue(), 0.0f);
    EXPECT_EQ (single.getText (0.7f, 0), "5");
}

TEST (ProcessorParameterInt, TextsAreDecimalIntegers)
{
    ProcessorParameterInt parameter ("i", "I", -12, 12, 0);

    EXPECT_EQ (parameter.getText (0.0f, 0), "-12");
    EXPECT_EQ (parameter.getText (0.5f, 0), "0");
    EXPECT_EQ (parameter.getText (1.0f, 1), "12");            // the maximum length does not cut
    EXPECT_EQ (parameter.getText (0.52f, 0), "0");            // 0.48 rounds to 0
    EXPECT_EQ (parameter.getText (0.53f, 0), "1");            // 0.72 rounds to 1

    struct Case { const char* text; int expectedValue; };
    // Parsing reads an optional sign and digits, then stops, so units and fractions are ignored.
    // Text without a number counts as 0, which lies inside these bounds.
    const Case cases[] = {
        { "7", 7 },
        { "  -3 semitones", -3 },
        { "+4", 4 },
        { "2.9", 2 },              // the leading integer only
        { "", 0 },
        { "none", 0 },
        { "99", 12 },              // clamped to the range
        { "99999999999999", 12 },  // saturates rather than wrapping
        { "-2147483648", -12 },
        { "-99999999999999", -12 },
    };

    // Adding 12 and dividing by the width of 24 gives the normalised figure: 7 becomes 19 / 24.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (parameter.getValueForText (c.text), static_cast<float> (c.expectedValue + 12) / 24.0f)
            << "text \"" << c.text << "\"";
}

TEST (ProcessorParameterInt, UsesTheCallersTextFunctions)
{
    // Both lambdas capture the list by value, so each holds its own copy for as long as the
    // parameter keeps it.
    const juce::StringArray names { "Saw", "Pulse", "Sub" };
    ProcessorParameterInt parameter ("i", "I", 0, 2, 0, {},
                                     [names] (int v, int) { return names[v]; },
                                     [names] (const juce::String& text) { return names.indexOf (text); });

    EXPECT_EQ (parameter.getText (0.5f, 0), "Pulse");
    EXPECT_FLOAT_EQ (parameter.getValueForText ("Sub"), 1.0f);
    // indexOf returns -1 for a name not in the list, so the caller's result has to be clamped like
    // built-in input.
    EXPECT_FLOAT_EQ (parameter.getValueForText ("Noise"), 0.0f);   // -1 clamps to the minimum
}

TEST (ProcessorParameterInt, ValueAccessNeedsNoHeap)
{
    // In 0..8 a position of 0.25 is exactly 2, so rounding leaves it alone and the same 0.25 comes
    // back.
    ProcessorParameterInt parameter ("i", "I", 0, 8, 4);

    korvane::test::AllocationCounter counter;
    parameter.setValue (0.25f);
    const auto value = parameter.getValue();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_FLOAT_EQ (value, 0.25f);
}

} // namespace

/*
 * Checks how a boolean parameter reads and shows text, stores values and describes itself to a
 * host. Normalised values of 0.5 and above count as on, both when shown and when stored, and
 * getValue returns exactly 0 or 1. RecordingBool captures what setValue passes to valueChanged.
 * The last test swaps in the caller's own text functions for both directions.
 */
#include "core/parameters/ProcessorParameterBool.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

namespace
{

using korvane::ProcessorParameterBool;

// Keeps the values passed to valueChanged in call order, so a test can compare the callback with
// the stored value.
class RecordingBool : public ProcessorParameterBool
{
public:
    using ProcessorParameterBool::ProcessorParameterBool;
    void valueChanged (bool newValue) override { changes.push_back (newValue); }
    std::vector<bool> changes;
};

TEST (ProcessorParameterBool, ReadsTypedTexts)
{
    struct Case { const char* text; bool expected; };

    // Case and surrounding spaces do not matter, and a non-zero number such as 2 or -1 reads as
    // on. The whole word has to match, so "onward" is off, as is unknown or empty text.
    const Case cases[] = {
        { "YES", true }, { "true", true }, { "1", true }, { "On", true }, { "on", true },
        { "TRUE", true }, { "2", true }, { "-1", true }, { "  on ", true },
        { "Off", false }, { "0", false }, { "no", false }, { "FALSE", false },
        { "maybe", false }, { "", false }, { "onward", false },
    };

    // Default true, so a text read as off really changes the answer.
    ProcessorParameterBool parameter ("b", "B", true);

    for (const auto& c : cases)
        EXPECT_EQ (parameter.getValueForText (c.text), c.expected ? 1.0f : 0.0f) << "text \"" << c.text << "\"";
}

TEST (ProcessorParameterBool, ShowsOnOrOffAtHalfway)
{
    ProcessorParameterBool parameter ("b", "B", false);

    // getText formats the value it is given, not the stored one: the parameter stays off while 0.5
    // shows "On".
    EXPECT_EQ (parameter.getText (0.0f, 0), "Off");
    EXPECT_EQ (parameter.getText (0.49f, 0), "Off");
    EXPECT_EQ (parameter.getText (0.5f, 0), "On");
    EXPECT_EQ (parameter.getText (1.0f, 1), "On");     // the maximum length does not cut
}

TEST (ProcessorParameterBool, SetValueStoresZeroOrOne)
{
    RecordingBool parameter ("b", "B", false);

    struct Case { float normalised; float expectedValue; };
    // Values outside 0..1 fall to the nearer state, so 3 is on and -1 is off.
    const Case cases[] = { { 0.6f, 1.0f }, { 0.4f, 0.0f }, { 0.5f, 1.0f }, { 3.0f, 1.0f }, { -1.0f, 0.0f } };

    for (const auto& c : cases)
    {
        parameter.setValue (c.normalised);
        EXPECT_EQ (parameter.getValue(), c.expectedValue) << "normalised " << c.normalised;
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was reported.
        ASSERT_FALSE (parameter.changes.empty());
        EXPECT_EQ (parameter.changes.back(), c.expectedValue == 1.0f);
    }
}

TEST (ProcessorParameterBool, DescribesItselfAsATwoStepSwitch)
{
    // Opposite defaults make sure that getDefaultValue follows the constructor argument rather
    // than returning a constant.
    ProcessorParameterBool on ("b", "B", true, "lbl");
    ProcessorParameterBool off ("c", "C", false);

    EXPECT_EQ (on.getDefaultValue(), 1.0f);
    EXPECT_EQ (on.getValue(), 1.0f);
    EXPECT_EQ (off.getDefaultValue(), 0.0f);
    EXPECT_EQ (on.getNumSteps(), 2);
    EXPECT_TRUE (on.isDiscrete());
    EXPECT_TRUE (on.isBoolean());
    EXPECT_EQ (on.getLabel(), "lbl");
    EXPECT_EQ (on.getVersionHint(), 1);
}

TEST (ProcessorParameterBool, UsesTheCallersTextFunctions)
{
    ProcessorParameterBool parameter ("b", "B", false, {},
                                      [] (bool v, int) { return juce::String (v ? "Sync" : "Free"); },
                                      [] (const juce::String& text) { return text == "Sync"; });

    EXPECT_EQ (parameter.getText (1.0f, 0), "Sync");
    EXPECT_EQ (parameter.getValueForText ("Sync"), 1.0f);
    // The built-in words no longer apply once a parser is supplied: "on" is not "Sync", so it
    // reads as off.
    EXPECT_EQ (parameter.getValueForText ("on"), 0.0f);
}

} // namespace

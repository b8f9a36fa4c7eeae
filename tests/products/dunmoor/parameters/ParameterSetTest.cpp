/*
 * Compares the parameter set of a fresh processor with the expected tables: the properties and
 * texts of single parameters, their flattened order, the groups and the state tree. The tables are
 * the reference, so adding, renaming or moving a parameter means changing them as well. Small
 * helpers use dynamic casts to get IDs and kinds from JUCE's general parameter pointers. Fatal
 * ASSERTs stand before steps that index or dereference, while plain comparisons use EXPECT and let
 * a loop go on to the next row.
 */
#include "ExpectedParameters.h"
#include "ParameterSetFixture.h"

#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ModulatorParameters.h"
#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "core/xmod/XModProcessorParameterBase.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace dunmoor_test;

// Decides by class and not by ID, so a name that ends like a sub-parameter's isn't enough.
bool isSubParameter (juce::AudioProcessorParameter* p)
{
    return dynamic_cast<korvane::ModulatorParameterBase*> (p) != nullptr;
}

// The reference cast throws std::bad_cast for a parameter that carries no ID, instead of giving
// null. p itself must not be null.
juce::String idOf (juce::AudioProcessorParameter* p)
{
    return dynamic_cast<juce::RangedAudioParameter&> (*p).getParameterID();
}

// Tests both what a parameter is and what it isn't: a plainFloat must be a float that is neither a
// tempo time nor a cross-modulation destination. Without the negative half, a crossModulated
// parameter would pass as plainFloat too. The onOff and macro kinds rest on their class alone.
bool hasKind (juce::RangedAudioParameter* p, Kind kind)
{
    const bool isDestination = dynamic_cast<korvane::XModProcessorParameterBase*> (p) != nullptr;
    const bool isTimebase = dynamic_cast<korvane::TimebaseProcessorParameterFloat*> (p) != nullptr;
    const bool isFloat = dynamic_cast<korvane::ProcessorParameterFloat*> (p) != nullptr;

    switch (kind)
    {
        case Kind::plainFloat:              return isFloat && ! isTimebase && ! isDestination;
        case Kind::tempoTime:               return isTimebase && ! isDestination;
        case Kind::integer:                 return dynamic_cast<korvane::ProcessorParameterInt*> (p) != nullptr && ! isDestination;
        case Kind::onOff:                   return dynamic_cast<korvane::ProcessorParameterBool*> (p) != nullptr;
        case Kind::crossModulated:          return isFloat && ! isTimebase && isDestination;
        case Kind::crossModulatedTempoTime: return isTimebase && isDestination;
        case Kind::macro:                   return dynamic_cast<korvane::MacroProcessorParameter*> (p) != nullptr;
    }

    // Reached only when kind matches none of the cases; the caller's check then fails.
    return false;
}

class ParameterSetTest : public ::testing::Test
{
protected:
    // The tests here leave it at its defaults, because values, texts and state are checked as a
    // new instance has them.
    ParameterSetProcessor processor;
};

// Every parameter the tables list: its ID, name, kind, range ends, default and texts, and that
// typing each text back gives a value that shows the same text.
TEST_F (ParameterSetTest, EveryParameterMatchesTheTables)
{
    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.id);
        auto* p = processor.parameter (expected.id);
        // Fatal, since the checks below dereference p; a missing ID ends the whole test, not just
        // this row.
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getName (1024), juce::String (expected.name));
        EXPECT_EQ (p->getLabel(), juce::String());
        EXPECT_TRUE (hasKind (p, expected.kind));
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        // The ends are taken by position, so a range that runs downwards fits too: valueAt0 may be
        // the larger one.
        EXPECT_NEAR (p->convertFrom0to1 (0.0f), expected.valueAt0, 1.0e-6f);
        EXPECT_NEAR (p->convertFrom0to1 (1.0f), expected.valueAt1, 1.0e-6f);
        // Defaults are held normalised, so this one is converted to range units before comparing.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), expected.defaultValue, 1.0e-6f);
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());

        // No switch has been touched, so texts that depend on another parameter are checked with
        // that parameter at its default.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 0), juce::String (expected.textAtDefault));
        EXPECT_EQ (p->getText (0.0f, 0), juce::String (expected.textAt0));
        EXPECT_EQ (p->getText (0.5f, 0), juce::String (expected.textAtHalf));
        EXPECT_EQ (p->getText (1.0f, 0), juce::String (expected.textAt1));

        for (const auto* text : { expected.textAtDefault, expected.textAt0, expected.textAtHalf, expected.textAt1 })
        {
            // Goes from text to normalised value and back to text. Comparing texts rather than
            // values allows for the rounding in the text.
            const auto shown = p->getText (p->getValueForText (text), 0);

            // The cutoff's text and its reading use two different quick approximations of the
            // exponential curve, so a typed frequency may come back a hertz or so off.
            if (juce::String (expected.id) == "FilterFrequency")
                EXPECT_NEAR (shown.getDoubleValue(), juce::String (text).getDoubleValue(), 2.0) << "typed \"" << text << "\"";
            else
                EXPECT_EQ (shown, juce::String (text)) << "typed \"" << text << "\"";
        }
    }
}

// The flattened order is the tables' order, each cross-modulated parameter directly preceded
// by its fifteen sub-parameters, and nothing else is in the set.
TEST_F (ParameterSetTest, FlattenedOrderFollowsTheTables)
{
    const auto& all = processor.getParameters();
    // Shared by all rows: a cross-modulated parameter whose first sub-parameter stands at n has
    // its last at n + 14 and itself at n + 15.
    int index = 0;

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.id);
        const bool crossModulated = expected.kind == Kind::crossModulated || expected.kind == Kind::crossModulatedTempoTime;

        if (crossModulated)
        {
            for (const auto* suffix : subParameterSuffixes)
            {
                // Must be fatal: idOf() dereferences the element, which a set that is too short
                // wouldn't have.
                ASSERT_LT (index, all.size());
                EXPECT_EQ (idOf (all[index]), juce::String (expected.id) + suffix);
                EXPECT_TRUE (isSubParameter (all[index]));
                ++index;
            }
        }

        ASSERT_LT (index, all.size());
        EXPECT_EQ (idOf (all[index]), juce::String (expected.id));
        EXPECT_FALSE (isSubParameter (all[index]));
        ++index;
    }

    // The loop only proves that the set begins with the tables' parameters; this shows that
    // nothing follows them.
    EXPECT_EQ (index, all.size()) << "parameters beyond the tables";

    // insert().second is false for an ID already present, so a duplicate is reported by name.
    std::set<juce::String> ids;

    for (auto* p : all)
        EXPECT_TRUE (ids.insert (idOf (p)).second) << "duplicate " << idOf (p);
}

TEST_F (ParameterSetTest, GroupsStandInTheirOrderWithTheirParameters)
{
    // false asks for the direct subgroups only; the isEmpty() check in the loop then rules out
    // nested ones.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    // Fatal, because the loop uses i to index expectedGroups as well.
    ASSERT_EQ (groups.size(), static_cast<int> (std::size (expectedGroups)));

    for (int i = 0; i < groups.size(); ++i)
    {
        const auto& expected = expectedGroups[i];
        SCOPED_TRACE (expected.id);
        const auto* group = groups[i];

        EXPECT_EQ (group->getID(), juce::String (expected.id));
        EXPECT_EQ (group->getName(), juce::String (expected.name));
        EXPECT_EQ (group->getSeparator(), juce::String (" "));
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());

        const auto parameters = group->getParameters (false);
        // An empty group has no first or last parameter for idOf() to dereference.
        ASSERT_FALSE (parameters.isEmpty());
        EXPECT_EQ (idOf (parameters.getFirst()), juce::String (expected.firstId));
        EXPECT_EQ (idOf (parameters.getLast()), juce::String (expected.lastId));
    }
}

TEST_F (ParameterSetTest, StateTreeHoldsOneChildPerParameter)
{
    const auto& tree = processor.state().state;
    EXPECT_EQ (tree.getType().toString(), juce::String ("parameter_data"));

    std::set<juce::String> inTree, inSet;

    for (const auto& child : tree)
        inTree.insert (child.getProperty ("id").toString());

    for (auto* p : processor.getParameters())
        inSet.insert (idOf (p));

    // The sets alone would hide a child that appears twice, so the raw child count is compared
    // with the number of distinct IDs.
    EXPECT_EQ (static_cast<std::size_t> (tree.getNumChildren()), inSet.size());
    EXPECT_EQ (inTree, inSet);
}

TEST_F (ParameterSetTest, SubParametersCarryTheirDestinationsName)
{
    auto* rate = processor.parameter ("FilterFrequencyLfoRate");
    auto* phase = processor.parameter ("FilterFrequencyLfoResync");
    ASSERT_NE (rate, nullptr);
    ASSERT_NE (phase, nullptr);
    EXPECT_TRUE (rate->getName (1024).startsWith ("Filter Frequency "));
    // The ID says Resync, but the displayed name ends in LFO Phase.
    EXPECT_TRUE (phase->getName (1024).endsWith ("LFO Phase"));
}

} // namespace

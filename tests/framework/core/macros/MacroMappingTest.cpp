/*
 * Exercises editing a macro's mappings: amounts are limited by the target parameter's current
 * value, requests that make no sense leave the tree unchanged, removals can be undone, and the
 * macro sends its own value again when an amount moves. Each test builds its own processor and
 * then a manager on that processor's state before it touches a macro, so no mapping or undo
 * history carries over.
 */
#include "MacroTestRig.h"

#include "core/macros/MacroTreeIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using korvane::test::MacroTestProcessor;

struct AmountCase
{
    const char* name;
    const char* parameterId;
    float currentNormalised;
    float requested;
    float expectedStored;
};

TEST (MacroMapping, AmountsAreLimitedToWhatTheParameterCanStillMove)
{
    // The room left is measured from the current normalised value: at 0.8 a request of 0.5 can
    // only store 0.2, and -0.9 stops at -0.8. "steps" has ten whole steps, so one step is 0.1
    // normalised and -0.26 from 0.5 lands on -0.3.
    const AmountCase cases[] = {
        { "up, beyond the top",                 "mix",    0.8f,  0.5f,   0.2f },
        { "down, beyond the bottom",            "mix",    0.8f, -0.9f,  -0.8f },
        { "inside the room left",               "mix",    0.5f,  0.3f,   0.3f },
        { "more than a full swing",             "mix",    0.0f,  1.7f,   1.0f },
        { "whole steps, rounded down",          "steps",  0.0f,  0.33f,  0.3f },
        { "whole steps, rounded up",            "steps",  0.0f,  0.36f,  0.4f },
        { "whole steps, negative, from 0.5",    "steps",  0.5f, -0.26f, -0.3f },
        { "continuous float, not quantised",    "cutoff", 0.0f,  0.33f,  0.33f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MacroTestProcessor processor;
        korvane::MacroManager manager { processor.state };
        auto& macro = processor.macro ("macro1");

        // Has to come before the amount is set, because the limit depends on where the parameter
        // stands at that moment.
        processor.setNormalised (c.parameterId, c.currentNormalised);
        macro.addMapping (c.parameterId);
        macro.setMappingAmount (c.parameterId, c.requested);

        EXPECT_NEAR (macro.getMappingAmount (c.parameterId), c.expectedStored, 1.0e-6f);
        // The tree property must hold the limited amount too, since the tree is what saved state
        // is made from.
        EXPECT_NEAR (static_cast<float> (macro.getMapping (c.parameterId)[korvane::MacroTreeIds::amount]), c.expectedStored, 1.0e-6f);
    }
}

TEST (MacroMapping, AmountsForMissingMappingsOrParametersChangeNothing)
{
    MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro = processor.macro ("macro1");

    macro.addMapping ("mix");
    // A deep copy is needed: a plain ValueTree assignment shares the data, and the comparison
    // below would then compare the tree with itself.
    const auto before = macro.mappings.createCopy();

    macro.setMappingAmount ("cutoff", 0.5f);                                   // not mapped
    macro.setMappingAmount ("noSuchParameter", 0.5f);                          // not a parameter
    macro.setMappingAmount ("mix", std::numeric_limits<float>::quiet_NaN());    // not a number
    macro.removeMapping ("cutoff");

    EXPECT_TRUE (macro.mappings.isEquivalentTo (before));
    EXPECT_EQ (macro.getMappingAmount ("cutoff"), 0.0f);
    EXPECT_FALSE (macro.getMapping ("cutoff").isValid());
}

TEST (MacroMapping, MappingsAreAddedInOrderAndRemovedThroughTheUndoManager)
{
    MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro = processor.macro ("macro1");

    EXPECT_EQ (macro.mappings.getType().toString(), juce::String ("macro1"));
    EXPECT_EQ (macro.mappings[korvane::MacroTreeIds::name].toString(), juce::String ("Macro 1"));

    macro.addMapping ("mix");
    macro.addMapping ("cutoff");
    macro.setMappingAmount ("cutoff", 0.25f);

    ASSERT_EQ (macro.mappings.getNumChildren(), 2);
    EXPECT_EQ (macro.mappings.getChild (0)[korvane::MacroTreeIds::id].toString(), juce::String ("mix"));
    EXPECT_EQ (macro.mappings.getChild (1)[korvane::MacroTreeIds::id].toString(), juce::String ("cutoff"));
    EXPECT_EQ (macro.mappings.getChild (0).getType(), korvane::MacroTreeIds::mapping);

    macro.removeMapping ("cutoff");
    EXPECT_FALSE (macro.getMapping ("cutoff").isValid());

    // The removal is one transaction: undoing it brings the mapping back with its amount.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (macro.getMappingAmount ("cutoff"), 0.25f, 1.0e-6f);

    // Clearing must form a single transaction as well, since one undo has to bring back both
    // mappings.
    macro.clearMappings();
    EXPECT_EQ (macro.mappings.getNumChildren(), 0);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (macro.mappings.getNumChildren(), 2);
}

// Counts value notifications. The initial last of -1 lies outside the normalised range, so it
// can't be mistaken for a value that was sent.
struct ValueCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { ++count; last = value; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
    float last = -1.0f;
};

TEST (MacroMapping, TheMacroResendsItsValueWhenAnAmountMovesButNotForAFreshMapping)
{
    MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro = processor.macro ("macro1");
    // Set before the counter is attached, so this change isn't counted.
    processor.setNormalised ("macro1", 0.75f);

    ValueCounter counter;
    macro.addListener (&counter);

    macro.addMapping ("mix");
    EXPECT_EQ (counter.count, 0) << "a new mapping has amount 0";

    // "mix" rests at 0.5, so 0.25 fits in the room left and is a real change from 0.
    macro.setMappingAmount ("mix", 0.25f);
    EXPECT_EQ (counter.count, 1);
    EXPECT_FLOAT_EQ (counter.last, 0.75f) << "the unchanged value is sent again";
    EXPECT_FLOAT_EQ (macro.get(), 0.75f);

    juce::ValueTree replacement ("macro1");
    macro.mappings = replacement;
    EXPECT_EQ (counter.count, 2) << "a redirect re-sends too";

    // The counter is destroyed before the processor, so the parameter must not keep a pointer to
    // it.
    macro.removeListener (&counter);
}

} // namespace

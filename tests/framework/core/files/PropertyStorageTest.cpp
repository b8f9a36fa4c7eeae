/*
 * Checks that korvane::trimPropertyStorage leaves a tree's visible content alone: its nodes,
 * property values and property order. One test walks a nested tree, the other a single node with a
 * property name that could clash.
 */
#include "core/files/PropertyStorage.h"

#include <gtest/gtest.h>

namespace
{

// Lists the names in stored order, which isEquivalentTo does not compare.
juce::StringArray propertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());

    return names;
}

juce::ValueTree makeSlots()
{
    juce::ValueTree root ("Root");
    juce::ValueTree slots ("Slots");

    for (int n = 0; n < 3; ++n)
    {
        juce::ValueTree slot ("Slot" + juce::String (n));
        slot.setProperty ("assigned", "Patch " + juce::String (n), nullptr);
        // Slot 1 gets a void path: the property exists but holds nothing, and must survive as
        // such.
        slot.setProperty ("path", n == 1 ? juce::var() : juce::var ("/patches/" + juce::String (n)), nullptr);
        slots.appendChild (slot, nullptr);
    }

    root.appendChild (slots, nullptr);
    root.appendChild (juce::ValueTree ("Empty"), nullptr);
    return root;
}

TEST (PropertyStorage, TrimmingKeepsEveryNodeWithItsPropertiesInOrder)
{
    auto tree = makeSlots();
    // A ValueTree is a handle to shared data, so a plain assignment would change along with tree.
    const auto before = tree.createCopy();

    korvane::trimPropertyStorage (tree);

    EXPECT_TRUE (tree.isEquivalentTo (before));

    for (int n = 0; n < 3; ++n)
    {
        SCOPED_TRACE (n);
        const auto slot = tree.getChild (0).getChild (n);
        EXPECT_EQ (propertyNames (slot), propertyNames (before.getChild (0).getChild (n)));
    }

    EXPECT_EQ (tree.getChild (1).getNumProperties(), 0);
}

TEST (PropertyStorage, APropertyNamedLikeTheSpareIsKept)
{
    juce::ValueTree tree ("Node");
    tree.setProperty ("korvaneTrimSpare", 7, nullptr);
    tree.setProperty ("value", 0.5, nullptr);

    korvane::trimPropertyStorage (tree);

    // Name and value are both checked, so the property may be neither dropped nor overwritten.
    EXPECT_EQ (propertyNames (tree), juce::StringArray ({ "korvaneTrimSpare", "value" }));
    EXPECT_EQ (static_cast<int> (tree["korvaneTrimSpare"]), 7);
}

} // namespace

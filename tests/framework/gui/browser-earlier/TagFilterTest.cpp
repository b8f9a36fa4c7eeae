/*
 * Checks how the tag filter copies library entries into a level tree as a tag is switched on, and
 * removes them as it is switched off. The tests share one five-entry library recipe, run the
 * filter on an output tree of their own and compare the names left there. That tree keeps its rows
 * from call to call, so the sequence of calls within a test is part of what is being checked.
 */
#include "gui/browser-earlier/KVJuce_UPB_TagFilter.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

namespace ids = KVJuce_UPB_IDs;
namespace filter = gui::KVJuce_UPB_TagFilter;

// Types become numbered properties counted from 0, while category is one plain property. An empty
// list leaves the entry with no type property at all.
juce::ValueTree entry (const juce::String& name, const juce::String& category, const juce::StringArray& types)
{
    juce::ValueTree e (ids::Patch);
    e.setProperty (ids::name, name, nullptr);
    e.setProperty (ids::category, category, nullptr);

    for (int n = 0; n < types.size(); ++n)
        e.setProperty (ids::numbered (ids::types, n), types[n], nullptr);

    return e;
}

// Order matters, since the tests compare names in sequence. "Pad Lead" is the one entry with two
// types, which is what tells AND from OR.
juce::ValueTree library()
{
    juce::ValueTree lib (ids::MD_LIB);
    lib.appendChild (entry ("Glass Pad", "Pads", { "Pad" }), nullptr);
    lib.appendChild (entry ("Solo Lead", "Leads", { "Lead" }), nullptr);
    lib.appendChild (entry ("Pad Lead", "Leads", { "Pad", "Lead" }), nullptr);
    lib.appendChild (entry ("Sub", "Basses", { "Mono" }), nullptr);
    lib.appendChild (entry ("Untagged", "", {}), nullptr);
    return lib;
}

// Keeps tree order and repeats, so a comparison also catches a copy too many.
juce::StringArray names (const juce::ValueTree& tree)
{
    juce::StringArray result;

    for (const auto& child : tree)
        result.add (child[ids::name].toString());

    return result;
}

TEST (TagFilter, AndKeepsOnlyPatchesWithEveryTypeWhileOrTakesEitherOnceForEachMatch)
{
    const auto input = library();

    juce::ValueTree orOutput ("Type_FVT");
    filter::filterByTag (input, orOutput, "Pad", true, ids::types);
    filter::filterByTag (input, orOutput, "Lead", true, ids::types);
    // The patch carrying both arrives through each tag; the patch column keeps one row per name.
    EXPECT_EQ (names (orOutput), (juce::StringArray { "Glass Pad", "Pad Lead", "Solo Lead", "Pad Lead" }));

    juce::ValueTree andOutput ("Type_FVT");
    // The whole wanted list decides, not just the tag being switched on: "Glass Pad" lacks Lead
    // and "Solo Lead" lacks Pad.
    filter::filterByAllTags (input, andOutput, "Lead", true, ids::types, { "Pad", "Lead" });
    EXPECT_EQ (names (andOutput), (juce::StringArray { "Pad Lead" }));

    // Deselecting one of two OR tags drops the copies it brought, whichever slot held it.
    filter::filterByTag (input, orOutput, "Pad", false, ids::types);
    // "Pad Lead" goes twice although Lead is still selected, because it carries Pad in both
    // copies.
    EXPECT_EQ (names (orOutput), (juce::StringArray { "Solo Lead" }));
}

TEST (TagFilter, AllCopiesOrEmptiesAndAnUnknownOrMissingTagGivesNothing)
{
    const auto input = library();
    juce::ValueTree output ("Cat_FVT");

    filter::filterByTag (input, output, "ALL", true, ids::category);
    EXPECT_EQ (names (output), names (input));
    // For juce::ValueTree, == asks whether both sides refer to the same node, so equal contents do
    // not make it true.
    EXPECT_FALSE (output.getChild (0) == input.getChild (0)) << "the level holds copies, not the library's entries";

    filter::filterByTag (input, output, "ALL", false, ids::category);
    EXPECT_EQ (output.getNumChildren(), 0);

    filter::filterByTag (input, output, "Keys", true, ids::category);
    EXPECT_EQ (output.getNumChildren(), 0);

    // "Pad" alone matches two entries, but none has a "Keys" type, so the pair matches nothing.
    filter::filterByAllTags (input, output, "Pad", true, ids::types, { "Pad", "Keys" });
    EXPECT_EQ (output.getNumChildren(), 0);
}

TEST (TagFilter, ASingleValuedPropertyMatchesExactTextOnly)
{
    const auto input = library();
    juce::ValueTree output ("Cat_FVT");

    filter::filterByTag (input, output, "leads", true, ids::category);
    EXPECT_EQ (output.getNumChildren(), 0);

    filter::filterByTag (input, output, "Leads", true, ids::category);
    filter::filterByTag (input, output, "Pads", true, ids::category);
    // Rows follow the order of the calls first and library order second, so "Glass Pad" comes last
    // here though it leads the library.
    EXPECT_EQ (names (output), (juce::StringArray { "Solo Lead", "Pad Lead", "Glass Pad" }));

    filter::filterByTag (input, output, "Leads", false, ids::category);
    EXPECT_EQ (names (output), (juce::StringArray { "Glass Pad" }));
}

TEST (TagFilter, AndWithNoWantedTagLeavesTheLevelAsItWas)
{
    const auto input = library();
    juce::ValueTree output ("Type_FVT");
    filter::filterByTag (input, output, "Mono", true, ids::types);

    // The level already holds "Sub", so an empty wanted list that cleared it, or let everything
    // through, would show.
    filter::filterByAllTags (input, output, "Pad", false, ids::types, {});
    EXPECT_EQ (names (output), (juce::StringArray { "Sub" }));
}

} // namespace
} // namespace korvane::test

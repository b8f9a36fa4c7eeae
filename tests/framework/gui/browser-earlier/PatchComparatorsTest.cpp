/*
 * Sorts small trees with the two patch comparators and compares the resulting row names. Both
 * tests use the same six rows, where upper and lower case, numbers in names and absent order
 * values are mixed.
 */
#include "gui/browser-earlier/KVJuce_UPB_PatchComparators.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane::test
{
namespace
{

namespace ids = KVJuce_UPB_IDs;

struct Row
{
    const char* name;
    bool favourite;
    // Without a value the row gets no alpha property at all, which is not the same as 0: "Pad 2"
    // has 0 and sorts first.
    std::optional<int> alpha;
};

juce::ValueTree rows (std::initializer_list<Row> list)
{
    juce::ValueTree tree ("Patch_VT");

    for (const auto& r : list)
    {
        // The name becomes the node's type, which order() reads back.
        juce::ValueTree row { juce::Identifier (r.name) };
        row.setProperty (ids::favourite, r.favourite, nullptr);

        if (r.alpha)
            row.setProperty (ids::alpha, *r.alpha, nullptr);

        tree.appendChild (row, nullptr);
    }

    return tree;
}

juce::StringArray order (const juce::ValueTree& tree)
{
    juce::StringArray result;

    for (const auto& child : tree)
        result.add (child.getType().toString());

    return result;
}

const std::initializer_list<Row> fixture {
    { "pad 10", false, 2 }, { "Bass", true, std::nullopt }, { "Pad 2", true, 0 },
    { "keys", false, std::nullopt }, { "Arp", false, 11 }, { "Zither", true, std::nullopt } };

TEST (PatchComparators, FavouritesComeFirstEachGroupInNaturalOrderWithoutCase)
{
    auto tree = rows (fixture);
    gui::FavouritesComparator comparator;
    tree.sort (comparator, nullptr, false);
    EXPECT_EQ (order (tree), (juce::StringArray { "Bass", "Pad 2", "Zither", "Arp", "keys", "pad 10" }));
}

TEST (PatchComparators, FactoryOrderedPatchesComeFirstByTheirOrderTheRestAToZ)
{
    auto tree = rows (fixture);
    gui::AlphaOrderComparator comparator;
    tree.sort (comparator, nullptr, false);
    // The order values compare as numbers, 0, 2, 11; as text 11 would precede 2. Among the rest
    // "keys" comes before "Zither", which a comparison by case would reverse.
    EXPECT_EQ (order (tree), (juce::StringArray { "Pad 2", "pad 10", "Arp", "Bass", "keys", "Zither" }));
}

} // namespace
} // namespace korvane::test

/*
 * Orders rows by a chain of rules, each consulted only when the one before it gives no decision:
 * first "ALL", then for collections the stored order, then the text. The comparators read the
 * rows' types and properties and hold no state.
 */
#include "gui/browser-earlier/KVJuce_UPB_ListComparators.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

/** -1 or 1 when exactly one of the rows is "ALL", else 0. */
int allFirst (const juce::ValueTree& first, const juce::ValueTree& second)
{
    const auto firstIsAll = first.hasType (ids::ALL), secondIsAll = second.hasType (ids::ALL);

    // Both or neither being "ALL" decides nothing, so the caller goes on to its next rule.
    if (firstIsAll == secondIsAll)
        return 0;

    return firstIsAll ? -1 : 1;
}

int naturalOrder (const juce::ValueTree& first, const juce::ValueTree& second)
{
    return first.getType().toString().toLowerCase().compareNatural (second.getType().toString().toLowerCase());
}
} // namespace

int AscendingComparator::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    if (const auto all = allFirst (first, second); all != 0)
        return all;

    return naturalOrder (first, second);
}

int DescendingComparator::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    if (const auto all = allFirst (first, second); all != 0)
        return all;

    // Swapping the arguments reverses the text order alone; the "ALL" test above keeps its
    // direction.
    return naturalOrder (second, first);
}

int CollectionOrderComparator::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    if (const auto all = allFirst (first, second); all != 0)
        return all;

    const auto firstHas = first.hasProperty (ids::colOrder), secondHas = second.hasProperty (ids::colOrder);

    if (firstHas != secondHas)
        return firstHas ? -1 : 1;

    // Both rows have a number here: 0 goes before 2.
    if (firstHas)
        return first[ids::colOrder] < second[ids::colOrder] ? -1 : 1;

    // Reached only when neither row has a number.
    return naturalOrder (first, second);
}

} // namespace tarnex_forms
} // namespace korvane::gui

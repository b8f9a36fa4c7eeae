#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb
{

/** The orders of the browser's lists. Each comparison returns a negative value when the
    first row goes first; texts compare naturally and without case ("Pad 2" before "Pad 10"). */
namespace listSorting
{
    enum Type
    {
        aToZ = 1,
        zToA = 2,
        favourites = 3,
        factoryOrder = 4
    };

    /** Compares two rows by the given type, reading their texts from textKey; a row whose
        text is "ALL" goes first in the A to Z and Z to A orders. Another type gives 0. */
    int compare (int type, const juce::ValueTree& a, const juce::ValueTree& b, const juce::Identifier& textKey);

    /** Rows with "colOrder" (the default collections) first, by it; then natural order. */
    int compareCollections (const juce::ValueTree& a, const juce::ValueTree& b);

    /** True for the types compare knows. */
    inline bool isKnown (int type) { return type >= aToZ && type <= factoryOrder; }
} // namespace listSorting

} // namespace korvane::upb

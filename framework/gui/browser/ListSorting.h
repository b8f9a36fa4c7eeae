#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb
{

/** The orders of the browser's lists. Texts compare naturally and without case ("Pad 2"
    before "Pad 10"); a comparison returns a negative value when the first row goes first. */
namespace listSorting
{
    enum Type
    {
        aToZ = 1,
        zToA = 2,
        favourites = 3,
        factoryOrder = 4
    };

    /** What the orders read of a row, taken once so that a long list sorts without reading
        or lower-casing its rows again for every comparison. */
    struct Key
    {
        Key (const juce::ValueTree& row, const juce::Identifier& textKey);

        juce::String text; // lower case
        bool isAll, favourite, hasAlpha, hasColOrder;
        int alpha, colOrder;
    };

    /** Compares two rows by the given type; a row whose text is "ALL" goes first in the A to
        Z and Z to A orders. Another type gives 0. */
    int compare (int type, const Key& a, const Key& b);

    /** Rows with "colOrder" (the default collections) first, by it; then natural order. */
    int compareCollections (const Key& a, const Key& b);

    /** True for the types compare knows. */
    inline bool isKnown (int type) { return type >= aToZ && type <= factoryOrder; }
} // namespace listSorting

} // namespace korvane::upb

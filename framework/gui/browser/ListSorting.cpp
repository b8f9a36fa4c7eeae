/*
 * Reduces rows to keys and compares two keys, first by a flag or number where the order has one,
 * then by natural text.
 */
#include "gui/browser/ListSorting.h"

#include "upb/Identifiers.h"

namespace korvane::upb::listSorting
{
namespace
{
    int natural (const Key& a, const Key& b) { return a.text.compareNatural (b.text); }

    // Comparing instead of subtracting avoids overflow with large values of opposite sign.
    int ascending (int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
} // namespace

Key::Key (const juce::ValueTree& row, const juce::Identifier& textKey)
    : text (row[textKey].toString()),
      isAll (text == ids::all.toString()),
      favourite ((bool) row[ids::favourite]),
      hasAlpha (row.hasProperty (ids::alpha)),
      hasColOrder (row.hasProperty (ids::colOrder)),
      alpha (hasAlpha ? (int) row[ids::alpha] : 0),
      colOrder (hasColOrder ? (int) row[ids::colOrder] : 0)
{
    // Must follow the initializers: isAll compares the text in its original case.
    text = text.toLowerCase();
}

int compare (int type, const Key& a, const Key& b)
{
    switch (type)
    {
        case aToZ:
        case zToA:
            // Tested before the direction is applied, so the ALL row leads in both; only the
            // swapped arguments below reverse the rest.
            if (a.isAll != b.isAll)
                return a.isAll ? -1 : 1;
            return type == aToZ ? natural (a, b) : natural (b, a);

        case favourites:
            if (a.favourite != b.favourite)
                return a.favourite ? -1 : 1;
            return natural (a, b);

        case factoryOrder:
            // Numbered rows come first in ascending order, the others follow by text.
            if (a.hasAlpha != b.hasAlpha)
                return a.hasAlpha ? -1 : 1;
            return a.hasAlpha ? ascending (a.alpha, b.alpha) : natural (a, b);

        default:
            return 0;
    }
}

int compareCollections (const Key& a, const Key& b)
{
    if (a.hasColOrder != b.hasColOrder)
        return a.hasColOrder ? -1 : 1;

    // Equal numbers fall through to the text order.
    if (a.hasColOrder && a.colOrder != b.colOrder)
        return ascending (a.colOrder, b.colOrder);

    return natural (a, b);
}

} // namespace korvane::upb::listSorting

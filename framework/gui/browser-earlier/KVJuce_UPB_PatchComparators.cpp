/*
 * Orders patch entries for sorting, by favourite flag or by alpha property, where a negative
 * result puts the first entry ahead. Both comparators fall back to compareNames when their
 * property does not separate two entries by its flag or presence.
 */
#include "gui/browser-earlier/KVJuce_UPB_PatchComparators.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

int compareNames (const juce::ValueTree& first, const juce::ValueTree& second)
{
    // The tree's type serves as the name; digits compare as numbers, so "Pad2" precedes "pad10".
    return first.getType().toString().toLowerCase().compareNatural (second.getType().toString().toLowerCase());
}
} // namespace

int FavouritesComparator::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    // A missing favourite property converts to false.
    const bool firstIsFavourite = first[ids::favourite];
    const bool secondIsFavourite = second[ids::favourite];

    if (firstIsFavourite == secondIsFavourite)
        return compareNames (first, second);

    return firstIsFavourite ? -1 : 1;
}

int AlphaOrderComparator::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    const bool firstHasAlpha = first.hasProperty (ids::alpha);

    // Entries that have an alpha value precede those without one.
    if (firstHasAlpha != second.hasProperty (ids::alpha))
        return firstHasAlpha ? -1 : 1;

    if (! firstHasAlpha)
        return compareNames (first, second);

    return (int) first[ids::alpha] < (int) second[ids::alpha] ? -1 : 1;
}

} // namespace tarnex_forms
} // namespace korvane::gui

#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The patch column's own orders, for juce::ValueTree::sort over patch rows (each row's type
    is its patch name). A negative result puts the first row first. */
namespace KVJuce_UPB_PatchComparators
{

/** Natural order of the lower-cased row types ("pad 2" before "pad 10"), A to Z. */
int compareNames (const juce::ValueTree& first, const juce::ValueTree& second);

} // namespace KVJuce_UPB_PatchComparators

/** Favourites first, each group A to Z. */
struct FavouritesComparator
{
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

/** Rows with a factory order ("alpha") first, by that order; the others A to Z. */
struct AlphaOrderComparator
{
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The patch column's own orders, as juce::ValueTree::sort comparators over patch rows (each
    row's type is its patch name). A negative result puts the first row first; names compare
    naturally and without case ("pad 2" before "Pad 10"). */
struct FavouritesComparator
{
    /** Favourites first, each group A to Z. */
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

struct AlphaOrderComparator
{
    /** Rows with a factory order ("alpha") first, by that order; the others A to Z. */
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

} // namespace tarnex_forms
} // namespace korvane::gui

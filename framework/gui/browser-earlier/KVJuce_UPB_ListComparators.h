#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The orders of the browser's tag lists, as juce::ValueTree::sort comparators over rows whose
    type is the row text (negative: the first row goes first). Texts compare without case and
    naturally ("Pad 2" before "Pad 10"); a row "ALL" goes before every other. */
struct AscendingComparator
{
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

/** Z to A, "ALL" still first. */
struct DescendingComparator
{
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

/** "ALL" first, then the rows with "colOrder" (the default collections) by it, then the
    others A to Z. */
struct CollectionOrderComparator
{
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;
};

} // namespace tarnex_forms
} // namespace korvane::gui

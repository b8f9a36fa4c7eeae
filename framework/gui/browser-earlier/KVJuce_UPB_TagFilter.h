#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

/** The filters that narrow the browser's columns: each level copies the library entries of its
    input that carry the chosen tags into its output tree. Single-valued properties are compared
    once; "types" and "timbres" are read as the numbered properties "types0", "types1", ...
    (counted from 0 while present). Values compare as exact text; "ALL" passes everything.
    Message thread. */
namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace KVJuce_UPB_TagFilter
{

/** True for the properties stored as numbered slots ("types", "timbres"). */
bool isNumbered (const juce::Identifier& property);

/** How many of the entry's values of the property equal the tag. */
int countMatches (const juce::ValueTree& entry, const juce::Identifier& property, const juce::String& tag);

/** The single-value and OR filter. A selected tag appends a deep copy of each input entry per
    match (the output is not searched first); a deselected one removes the output's entries that
    carry it. "ALL" selected makes the output a copy of the input; deselected, empties it. */
void filterByTag (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                  bool selected, const juce::Identifier& property);

/** The AND filter: the output ends with the input entries that carry every wanted tag (in the
    order given). With no wanted tag the output stays as it is; "ALL" acts as in filterByTag. */
void filterByAllTags (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                      bool selected, const juce::Identifier& property, const juce::StringArray& wantedTags);

} // namespace KVJuce_UPB_TagFilter
} // namespace tarnex_forms
} // namespace korvane::gui

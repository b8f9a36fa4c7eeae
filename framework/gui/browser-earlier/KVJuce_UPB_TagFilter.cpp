/*
 * Copies library entries from one tree to the next according to a tag, so that one browser column
 * can narrow the following one. Both filters let filterAll deal with "ALL" first and go on only
 * when it declines. Selecting relies on countMatches, which knows whether a property is a single
 * value or a run of numbered slots; deselecting in filterByTag works on the output alone. No state
 * is kept between calls.
 */
#include "gui/browser-earlier/KVJuce_UPB_TagFilter.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui::tarnex_forms::KVJuce_UPB_TagFilter
{
namespace ids = KVJuce_UPB_IDs;

namespace
{
    // A deselected tag clears the slots a patch file can hold, and no more.
    constexpr int maxTagSlots = 10;

    bool filterAll (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag, bool selected)
    {
        if (tag != ids::ALL.toString())
            return false;

        if (selected)
            output.copyPropertiesAndChildrenFrom (input, nullptr);
        else
            output.removeAllChildren (nullptr);

        return true;
    }

    void appendMatches (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                        const juce::Identifier& property)
    {
        // An entry whose types0 and types1 are both "Bass" has two matches and is appended twice.
        // The copy is needed because a tree node has one parent: appending the entry itself would
        // take it out of the input.
        for (const auto& entry : input)
            for (int n = countMatches (entry, property, tag); n > 0; --n)
                output.appendChild (entry.createCopy(), nullptr);
    }

    void removeFirstWhile (juce::ValueTree& output, const juce::Identifier& property, const juce::String& tag)
    {
        // The search starts again after each removal, because removing a child shifts those behind
        // it and leaves the old iterators stale.
        for (;;)
        {
            const auto match = std::find_if (output.begin(), output.end(), [&] (const juce::ValueTree& child)
                                             { return child.hasProperty (property) && child[property].toString() == tag; });

            if (match == output.end())
                return;

            output.removeChild (*match, nullptr);
        }
    }
} // namespace

bool isNumbered (const juce::Identifier& property)
{
    return property == ids::types || property == ids::timbres;
}

int countMatches (const juce::ValueTree& entry, const juce::Identifier& property, const juce::String& tag)
{
    if (! isNumbered (property))
        return entry.hasProperty (property) && entry[property].toString() == tag ? 1 : 0;

    int matches = 0;

    // Counting ends at the first missing slot: with types0, types1 and types3 present, types3 is
    // not looked at.
    for (int n = 0;; ++n)
    {
        const auto slot = ids::numbered (property, n);

        if (! entry.hasProperty (slot))
            return matches;

        if (entry[slot].toString() == tag)
            ++matches;
    }
}

void filterByTag (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                  bool selected, const juce::Identifier& property)
{
    if (filterAll (input, output, tag, selected))
        return;

    if (selected)
    {
        appendMatches (input, output, tag, property);
        return;
    }

    if (! isNumbered (property))
    {
        removeFirstWhile (output, property, tag);
        return;
    }

    for (int n = 0; n < maxTagSlots; ++n)
        removeFirstWhile (output, ids::numbered (property, n), tag);
}

void filterByAllTags (const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                      bool selected, const juce::Identifier& property, const juce::StringArray& wantedTags)
{
    if (filterAll (input, output, tag, selected) || wantedTags.isEmpty())
        return;

    // Each round filters the survivors of the one before: for "Bass" then "Dark", round one leaves
    // the Bass entries and round two those of them that are also Dark. It has to be a copy, since
    // the output is emptied at the start of each round.
    auto working = input.createCopy();

    for (const auto& wanted : wantedTags)
    {
        output.removeAllChildren (nullptr);
        appendMatches (working, output, wanted, property);
        working = output.createCopy();
    }
}

} // namespace korvane::gui::tarnex_forms::KVJuce_UPB_TagFilter

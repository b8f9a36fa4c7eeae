#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb
{

/** Collection files: one compressed binary value tree "KORVANE_COLLECTION" with the
    properties "name" and "instrument" and one "patch" child per patch. A collection comes
    from anywhere: the file's size, what it unpacks to and its nesting are bounded by the
    value-tree file reader before a tree is built, and the number of patches here. Any thread. */
struct CollectionFile
{
    static constexpr int maxPatches = 10000;

    /** "." + the four characters of the plug-in code + "Col", e.g. ".KvdnCol". */
    static juce::String buildSuffix (juce::uint32 pluginCode);

    /** The collection's tree, or an invalid tree for a file that is not one within bounds. */
    static juce::ValueTree read (const juce::File& file);

    /** Writes the file whole; an old file stays as it was when the write fails. */
    static bool write (const juce::ValueTree& tree, const juce::File& target);
};

} // namespace korvane::upb

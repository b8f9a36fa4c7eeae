#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The collection file: one value tree "KORVANE_COLLECTION" with the properties "name" and
    "instrument" and one "patch" child per patch, stored by the value-tree file writer (one
    zlib stream of JUCE's binary tree form). Collections come from anywhere: the reader bounds
    the file's size, what it unpacks to and its nesting before a tree is built. Any thread. */
struct KVJuce_UPB_CollectionFile
{
    /** The plug-in code of the product, "TxKv" read as a big-endian number. */
    static constexpr juce::uint32 pluginCode = 0x54784B76;

    /** "." + the code's text + "Col": the code in decimal when that has four characters,
        else its four bytes as characters (".TxKvCol"). */
    static juce::String buildSuffix (juce::uint32 code);

    /** The last component of a path with its extension cut at the last dot, unless that dot
        is the component's first character: "/a/My.Set" gives "My", "/a/.hidden" ".hidden". */
    static juce::String nameWithoutExtension (const juce::String& path);

    /** The file's tree, whatever its type; invalid when it is not a readable value-tree file. */
    static juce::ValueTree read (const juce::File& file);

    /** Writes the file whole; an old file stays as it was when the write fails. */
    static bool write (const juce::ValueTree& collection, const juce::File& target);
};

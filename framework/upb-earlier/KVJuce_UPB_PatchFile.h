#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The patch file: one XML "patch" with "metadata" and "parameter_data", UTF-8, written by
    JUCE's XML writer with its default text format (declaration, an empty line, two-space
    indents, attributes wrapped at 60 characters, CR LF line ends).

    Reads refuse oversized or too deeply nested files before parsing. Writes go to a hidden
    temporary file that replaces the target only after a complete, verified write, so the old
    file is never lost to a failed save. Any thread; no state.
*/
struct KVJuce_UPB_PatchFile
{
    /** The instrument every patch of this browser belongs to. */
    static constexpr const char* instrumentName = "Tarnex";

    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
    static constexpr int maxNestingDepth = 256;

    /** "patch" with the nine metadata attributes in file order (all empty but "favourite"
        "0" and "instrument" "Tarnex") and an empty "parameter_data". */
    static juce::ValueTree createEmptyPatch();

    /** The complete file text of a tree. */
    static juce::MemoryBlock toBytes (const juce::ValueTree& patch);

    /** The file's root element as a tree, whatever its tag; invalid when the file is missing,
        a folder, oversized, too deeply nested or does not parse. */
    static juce::ValueTree read (const juce::File& file);

    /** Writes the tree as the file's whole new text. Returns false, leaving any old file as it
        was, when the tree is invalid or the write failed. */
    static bool write (const juce::ValueTree& patch, const juce::File& target);
};

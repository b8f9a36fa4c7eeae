#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane
{

/** Writes the tree as a zlib stream (RFC 1950) of JUCE's binary value-tree form.

    The data goes to a temporary file beside the target, which replaces the target only after
    a complete write, so a failed save never destroys the previous file. Missing parent folders
    are created. Returns false when the file could not be written.
*/
bool saveValueTreeToFile (const juce::ValueTree& tree, const juce::File& file);

/** Reads a file written by saveValueTreeToFile. Returns an invalid tree when the file is
    missing, unreadable, not a zlib stream of a value tree, or truncated. */
juce::ValueTree loadValueTreeFromFile (const juce::File& file);

} // namespace korvane

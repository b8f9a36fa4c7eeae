#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** Replaces the file's content with the bytes, so that the old file stays whole until the new
    one is complete.

    The bytes go to a hidden temporary file beside the target, which is read back and compared
    (a full disk or a file-size limit can cut a write short without the stream noticing), then
    renamed over the target in one step. Missing parent folders are created. Returns false, and
    leaves any old file as it was, when the write failed or the target is a folder.
*/
bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes);

/** Reads the whole file into bytes. Returns false when it cannot be opened or holds more than
    maxBytes. Reads through the open file to its end rather than trusting a size taken from the
    path, so a file that another instance replaces meanwhile is read whole, old or new. */
bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 maxBytes);

} // namespace korvane

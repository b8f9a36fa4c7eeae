#pragma once

#include "core/files/StateBlob.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor
{

/** The host-state blob: the "STATE" tree as one line of XML behind an 8-byte header (magic
    "VC2!", little-endian text length), followed by a zero byte.

    Reading accepts only such blobs: anything else, however damaged or forged, gives an invalid
    tree and never reads outside the data.
*/
struct StateCodec
{
    static constexpr juce::uint32 magic = korvane::StateBlob::magic;

    /** Nesting deeper than this is refused before parsing (the XML parser recurses). */
    static constexpr int maxNestingDepth = korvane::StateBlob::maxNestingDepth;

    static void write (const juce::ValueTree& state, juce::MemoryBlock& destination);

    /** The "STATE" tree of a blob, or an invalid tree when the blob is shorter than the header,
        has another magic, a length of 0 or below, text that is not UTF-8, nests too deeply,
        does not parse, or has another root. A length beyond the data reads what is there. */
    static juce::ValueTree read (const void* data, int sizeInBytes);
};

} // namespace Dunmoor

#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane
{

/** The host-state blob of the products: one tree as one line of XML behind JUCE's 8-byte
    binary-XML header (magic "VC2!", little-endian text length), followed by a zero byte.

    Reading accepts only such blobs: anything else, however damaged or forged, gives an invalid
    tree and never reads outside the data. Any thread; no state.
*/
struct StateBlob
{
    static constexpr juce::uint32 magic = 0x21324356;

    /** Nesting deeper than this is refused before parsing (the XML parser recurses). */
    static constexpr int maxNestingDepth = 64;

    static void write (const juce::ValueTree& state, juce::MemoryBlock& destination);

    /** The blob's tree when its root is rootType, or an invalid tree when the blob is shorter
        than the header, has another magic, a length of 0 or below, text that is not UTF-8,
        nests too deeply, does not parse, or has another root. A length beyond the data reads
        what is there. */
    static juce::ValueTree read (const void* data, int sizeInBytes, const juce::Identifier& rootType);
};

} // namespace korvane

/*
 * Converts a state tree to and from the binary-XML blob. Reading checks size, magic and stored
 * length first, then the text's encoding and nesting, and parses only what passes; each refusal
 * returns an invalid tree.
 */
#include "core/files/StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane
{

namespace
{

// Upper bound of the element depth; quoted '<' cannot occur in well-formed XML, so the count
// never underestimates a document the parser would accept.
bool nestsNoDeeperThan (const char* text, size_t length, int limit) noexcept
{
    // Opening tags raise the depth and closing ones lower it: "<a><b/></a>" goes 1, 2, 1, 0.
    int depth = 0;

    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '<' && i + 1 < length)
        {
            const auto next = text[i + 1];

            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                if (++depth > limit)
                    return false;
        }
        else if (text[i] == '/' && i + 1 < length && text[i + 1] == '>')
        {
            --depth;
        }
    }

    return true;
}

} // namespace

void StateBlob::write (const juce::ValueTree& state, juce::MemoryBlock& destination)
{
    // An invalid tree yields no XML, so the block is then left empty instead of keeping old
    // contents.
    destination.reset();

    if (auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

juce::ValueTree StateBlob::read (const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    // Lengths of 0x80000000 and above turn negative in the cast and are refused below.
    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (storedLength <= 0)
        return {};

    const auto* text = bytes + 8;
    // With 108 bytes and a stored length of 500, only the 100 bytes after the header are used.
    auto length = static_cast<size_t> (juce::jmin (sizeInBytes - 8, storedLength));

    // The text ends at the first zero byte, as the writer's terminator does.
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0)
            length = i;

    if (length == 0
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length))
        || ! nestsNoDeeperThan (text, length, maxNestingDepth))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));

    if (xml == nullptr || ! xml->hasTagName (rootType.toString()))
        return {};

    return juce::ValueTree::fromXml (*xml);
}

} // namespace korvane

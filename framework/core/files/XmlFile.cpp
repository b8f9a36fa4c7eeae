/*
 * Loads an XML file in three guarded steps: read the bytes up to a size cap, walk the raw text to
 * bound its nesting, then hand it to JUCE's parser. A failure at an earlier step returns null
 * before the parser runs.
 */
#include "core/files/XmlFile.h"

#include "core/files/WholeFile.h"

namespace korvane
{

namespace
{

// A cheap walk over the tags; quoted attribute values may hold '>'.
bool nestingWithinLimit (const char* text, size_t size, int limit) noexcept
{
    int depth = 0;
    size_t i = 0;

    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto next = i + 1 < size ? text[i + 1] : '\0';
        char quote = 0;
        auto j = i + 1;

        for (; j < size; ++j)
        {
            if (quote != 0)
            {
                if (text[j] == quote)
                    quote = 0;
            }
            else if (text[j] == '"' || text[j] == '\'')
            {
                // Quotes count only inside ordinary tags: an apostrophe in a comment would
                // otherwise open a quote and hide the tags after it.
                if (next != '!' && next != '?')
                    quote = text[j];
            }
            else if (text[j] == '>')
            {
                break;
            }
        }

        // An opening tag adds a level unless a slash precedes its closing bracket. With a limit of
        // 2, a third nested opening tag makes depth 3 and fails.
        if (next == '/')
            --depth;
        else if (next != '!' && next != '?' && ! (j > i + 1 && j < size && text[j - 1] == '/'))
            if (++depth > limit)
                return false;

        // When no closing bracket was found, j equals size, so this ends the walk.
        i = j + 1;
    }

    return true;
}

} // namespace

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, int maxNestingDepth)
{
    if (file == juce::File() || ! file.existsAsFile())
        return nullptr;

    juce::MemoryBlock bytes;

    if (! readWholeFile (file, bytes, maxBytes)
        || ! nestingWithinLimit (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxNestingDepth))
        return nullptr;

    return juce::XmlDocument::parse (bytes.toString());
}

} // namespace korvane

/*
 * Reads and writes a patch collection as one value-tree file, and derives a suffix from a numeric
 * code and a bare name from a path, with no shared state.
 */
#include "upb-earlier/KVJuce_UPB_CollectionFile.h"

#include "core/files/ValueTreeFile.h"

juce::String KVJuce_UPB_CollectionFile::buildSuffix (juce::uint32 code)
{
    auto text = juce::String (static_cast<juce::int64> (code));

    if (text.length() != 4)
    {
        // Padding keeps the pairs on byte borders: 0x0A424344 would otherwise split as a4, 24, 34,
        // 4.
        const auto hex = juce::String::toHexString (static_cast<juce::int64> (code)).paddedLeft ('0', 8);
        text.clear();

        for (int i = 0; i < hex.length(); i += 2)
            text << juce::String::charToString (static_cast<juce::juce_wchar> (hex.substring (i, i + 2).getHexValue32()));
    }

    return "." + text + "Col";
}

juce::String KVJuce_UPB_CollectionFile::nameWithoutExtension (const juce::String& path)
{
    const auto last = path.substring (juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\')) + 1);
    const auto dot = last.lastIndexOfChar ('.');
    // No dot (-1) and a leading dot (0) both fail the test and leave the component whole.
    return dot > 0 ? last.substring (0, dot) : last;
}

juce::ValueTree KVJuce_UPB_CollectionFile::read (const juce::File& file)
{
    return korvane::loadValueTreeFromFile (file);
}

bool KVJuce_UPB_CollectionFile::write (const juce::ValueTree& collection, const juce::File& target)
{
    return collection.isValid() && korvane::saveValueTreeToFile (collection, target);
}

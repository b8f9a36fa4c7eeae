/*
 * Builds the collection suffix and reads and writes collection trees, passing on only valid ones.
 */
#include "upb/CollectionFile.h"

#include "core/files/ValueTreeFile.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{

juce::String CollectionFile::buildSuffix (juce::uint32 pluginCode)
{
    // Padding keeps two digits per character: 0x4B76646E becomes "4b76646e", and 4b, 76, 64, 6e
    // spell "Kvdn".
    const auto hex = juce::String::toHexString ((juce::int64) pluginCode).paddedLeft ('0', 8);
    juce::String code;

    for (int i = 0; i < 8; i += 2)
        code << juce::String::charToString ((juce::juce_wchar) hex.substring (i, i + 2).getHexValue32());

    return "." + code + "Col";
}

juce::ValueTree CollectionFile::read (const juce::File& file)
{
    auto tree = loadValueTreeFromFile (file);

    // Exactly maxPatches children still pass.
    if (! tree.isValid() || tree.getNumChildren() > maxPatches)
        return {};

    return tree;
}

bool CollectionFile::write (const juce::ValueTree& tree, const juce::File& target)
{
    return tree.isValid() && saveValueTreeToFile (tree, target);
}

} // namespace korvane::upb

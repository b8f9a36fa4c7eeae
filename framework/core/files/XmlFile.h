#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvane
{

/** Parses a whole XML file into its root element.

    Returns null for an empty path, a missing file, a folder, a file larger than maxBytes,
    text nested deeper than maxNestingDepth elements, or text that does not parse. The nesting
    is checked before parsing because JUCE's parser recurses once per level, so a forged file
    could otherwise exhaust the stack.
*/
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, int maxNestingDepth);

} // namespace korvane

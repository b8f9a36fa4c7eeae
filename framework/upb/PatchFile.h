#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace korvane::upb
{

/** Reading and writing patch files: UTF-8 XML with the standard declaration, "\r\n" line ends,
    attribute lists wrapped at 60 characters.

    Writes never touch the old file until the new text is complete: the text goes to a
    temporary file beside the target, is read back and compared, and only then renamed over
    the target in one step. A patch name becomes one file-name component only when it passes
    isValidFileName, and the target always lies directly in the given folder.
*/
struct PatchFile
{
    /** Files larger than this are not patches; they are not parsed. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    /** Deeper element nesting than this is refused before parsing (the parser recurses). */
    static constexpr int maxNestingDepth = 256;

    /** The text format of every patch file. */
    static juce::XmlElement::TextFormat getTextFormat();

    /** The complete file text of a tree, exactly as write stores it. */
    static juce::MemoryBlock toBytes (const juce::ValueTree& patch);

    /** True when the name can stand alone as a file name: not empty, not only dots or spaces,
        without "..", path separators, the characters : * ? " < > | or control characters. */
    static bool isValidFileName (const juce::String& name);

    /** folder/<name>.xml, or an empty File when the name is not a valid file name or the
        folder is not an absolute path. */
    static juce::File getTargetFile (const juce::File& folder, const juce::String& name);

    /** The file's root element, or null for a missing file, a folder, an oversized or too
        deeply nested file, or text that does not parse. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    /** Writes the tree as the file's whole new text; the parent folder is created when
        missing. Returns false, leaving any old file as it was, when the write failed. */
    static bool write (const juce::ValueTree& patch, const juce::File& target);
};

} // namespace korvane::upb

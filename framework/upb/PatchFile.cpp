/*
 * Converts patch trees to XML text, writes them atomically, builds their target paths and reads
 * them back under size and nesting limits. Writing goes through toBytes, and getTargetFile relies
 * on isValidFileName to keep a name from leaving its folder. Failures come back as an empty File,
 * a null element or false.
 */
#include "upb/PatchFile.h"

#include "core/files/WholeFile.h"
#include "core/files/XmlFile.h"

namespace korvane::upb
{

juce::XmlElement::TextFormat PatchFile::getTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

juce::MemoryBlock PatchFile::toBytes (const juce::ValueTree& patch)
{
    juce::MemoryOutputStream text;

    // An invalid tree gives a null element here, so the block stays empty.
    if (const auto xml = patch.createXml())
        xml->writeTo (text, getTextFormat());

    return text.getMemoryBlock();
}

bool PatchFile::isValidFileName (const juce::String& name)
{
    // Two dots in a row are refused anywhere: "Lead..2" fails while "Lead.2" passes.
    if (name.trim().isEmpty() || name.containsOnly (". ") || name.contains (".."))
        return false;

    if (name.containsAnyOf ("\\/:*?\"<>|"))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;

    return true;
}

juce::File PatchFile::getTargetFile (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || ! juce::File::isAbsolutePath (folder.getFullPathName()) || ! isValidFileName (name))
        return {};

    const auto target = folder.getChildFile (name + ".xml");
    return target.getParentDirectory() == folder ? target : juce::File();
}

std::unique_ptr<juce::XmlElement> PatchFile::read (const juce::File& file)
{
    return readXmlFile (file, maxFileBytes, maxNestingDepth);
}

bool PatchFile::write (const juce::ValueTree& patch, const juce::File& target)
{
    if (! patch.isValid())
        return false;

    const auto bytes = toBytes (patch);
    return ! bytes.isEmpty() && writeFileAtomically (target, bytes.getData(), bytes.getSize());
}

} // namespace korvane::upb

#include "upb/PatchFile.h"

#include "core/files/WholeFile.h"

namespace korvane::upb
{

namespace
{

// A cheap walk over the tags, so that a forged file nested thousands of levels deep is refused
// before the recursive parser could exhaust the stack. Quoted attribute values may hold '>'.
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
                if (next != '!' && next != '?')
                    quote = text[j];
            }
            else if (text[j] == '>')
            {
                break;
            }
        }

        if (next == '/')
            --depth;
        else if (next != '!' && next != '?' && ! (j > i + 1 && j < size && text[j - 1] == '/'))
            if (++depth > limit)
                return false;

        i = j + 1;
    }

    return true;
}

} // namespace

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

    if (const auto xml = patch.createXml())
        xml->writeTo (text, getTextFormat());

    return text.getMemoryBlock();
}

bool PatchFile::isValidFileName (const juce::String& name)
{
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
    if (file == juce::File() || ! file.existsAsFile())
        return nullptr;

    juce::MemoryBlock bytes;

    if (! readWholeFile (file, bytes, PatchFile::maxFileBytes)
        || ! nestingWithinLimit (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxNestingDepth))
        return nullptr;

    return juce::XmlDocument::parse (bytes.toString());
}

bool PatchFile::write (const juce::ValueTree& patch, const juce::File& target)
{
    if (! patch.isValid())
        return false;

    const auto bytes = toBytes (patch);
    return ! bytes.isEmpty() && writeFileAtomically (target, bytes.getData(), bytes.getSize());
}

} // namespace korvane::upb

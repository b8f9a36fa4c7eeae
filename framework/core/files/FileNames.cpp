/*
 * Turns free text into file names and stored text into files, keeping juce::File from reading
 * special meaning into either.
 */
#include "core/files/FileNames.h"

namespace korvane
{

juce::String toFileNameComponent (const juce::String& text)
{
    juce::String result;
    // Each replacement is a single byte, so the result never outgrows the input's size.
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;

        if (c < 0x20 || c == 0x7f || juce::CharPointer_ASCII ("\\/:*?\"<>|").indexOf (c) >= 0)
            c = '_';

        // Compares with what has been written so far, so "a..b" becomes "a.b".
        if (c == '.' && result.endsWithChar ('.'))
            continue;

        result += juce::String::charToString (c);
    }

    return result.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
}

juce::File childFileNamed (const juce::File& folder, const juce::String& fileName)
{
    const auto base = folder.getFullPathName();
    const auto separator = juce::File::getSeparatorString();
    // A root folder's path already ends with the separator, which must not be doubled.
    return juce::File (base.endsWith (separator) ? base + fileName : base + separator + fileName);
}

juce::File fileFromStoredPath (const juce::String& path)
{
    // The tilde needs its own test because JUCE counts "~" paths as absolute on POSIX systems.
    if (path.startsWithChar ('~') || ! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    return folder != juce::File() && file != juce::File() && file.isAChildOf (folder);
}

} // namespace korvane

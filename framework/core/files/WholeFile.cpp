#include "core/files/WholeFile.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace korvane
{

namespace
{
bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    if (file.getSize() != static_cast<juce::int64> (numBytes))
        return false;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return false;

    juce::HeapBlock<char> written (numBytes);
    return numBytes == 0
        || (in.read (written.get(), static_cast<int> (numBytes)) == static_cast<int> (numBytes)
            && std::memcmp (written.get(), data, numBytes) == 0);
}

// JUCE's own replace deletes the target before the move; rename(2) swaps it in one step.
bool renameOver (const juce::File& source, const juce::File& target)
{
   #if JUCE_WINDOWS
    return MoveFileExW (source.getFullPathName().toWideCharPointer(),
                        target.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
   #else
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
   #endif
}
} // namespace

bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory() || numBytes > static_cast<size_t> (std::numeric_limits<int>::max()))
        return false;

    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    // Hidden, so a folder scan never lists it; its destructor removes it unless it was renamed.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (out.failedToOpen() || ! out.write (data, numBytes))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return holdsExactly (temp.getFile(), data, numBytes) && renameOver (temp.getFile(), target);
}

bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 maxBytes)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return false;

    // Plain reads to the end: JUCE's stream copies stop at the length the path reports.
    bytes.reset();
    juce::int64 size = 0;
    char chunk[8192];

    for (int n; size <= maxBytes && (n = in.read (chunk, static_cast<int> (sizeof (chunk)))) > 0;)
    {
        bytes.append (chunk, static_cast<size_t> (n));
        size += n;
    }

    return size <= maxBytes;
}

} // namespace korvane

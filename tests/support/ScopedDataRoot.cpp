#include "ScopedDataRoot.h"

#include "core/platform/ShellFolders.h"

#include <cstdlib>

namespace korvane::test
{
ScopedDataRoot::ScopedDataRoot()
    // CTest runs many test processes at once: the name must be unique without a race.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("korvane-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();

    if (const char* value = std::getenv (ShellFolders::rootVariable))
    {
        previous = juce::String::fromUTF8 (value);
        hadPrevious = true;
    }

    ::setenv (ShellFolders::rootVariable, folder.getFullPathName().toRawUTF8(), 1);
}

ScopedDataRoot::~ScopedDataRoot()
{
    if (hadPrevious)
        ::setenv (ShellFolders::rootVariable, previous.toRawUTF8(), 1);
    else
        ::unsetenv (ShellFolders::rootVariable);

    folder.deleteRecursively();
}
} // namespace korvane::test

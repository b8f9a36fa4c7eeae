// Copies Dunmoor's factory patches into <common application data>/Korvane/Dunmoor/Patches,
// the folder the instrument's patch library reads (KORVANE_DATA_ROOT is honoured).
// Usage: dunmoor-install-data [factory source folder]

#include "core/platform/ShellFolders.h"

#include <iostream>

int main (int argc, char* argv[])
{
    const juce::File source (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                      : juce::File (DUNMOOR_FACTORY_SOURCE));
    const auto target = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData,
                                                                 "Dunmoor", true)
                            .getChildFile ("Patches");

    if (! source.isDirectory())
    {
        std::cerr << "No factory folder at " << source.getFullPathName() << "\n";
        return 1;
    }

    if (! target.createDirectory())
    {
        std::cerr << "Cannot create " << target.getFullPathName() << "\n";
        return 1;
    }

    int copied = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*.xml", juce::File::findFiles))
    {
        const auto destination = target.getChildFile (entry.getFile().getFileName());

        if (! entry.getFile().copyFileTo (destination))
        {
            std::cerr << "Cannot write " << destination.getFullPathName() << "\n";
            return 1;
        }

        ++copied;
    }

    std::cout << "Installed " << copied << " factory patches in " << target.getFullPathName() << "\n";
    return 0;
}

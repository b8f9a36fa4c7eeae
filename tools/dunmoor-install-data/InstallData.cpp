// Installs Dunmoor's factory data into <common application data>/Korvane/Dunmoor, the folder
// the instrument reads (KORVANE_DATA_ROOT is honoured): the factory patches into "Patches" and
// the packed images as "data.cpt5".
// Usage: dunmoor-install-data [factory source folder] [data container]

#include "core/container/CPTFile.h"
#include "core/container/Exception.h"
#include "core/platform/ShellFolders.h"
#include "install-data/InstallFile.h"

#include <iostream>

namespace
{
    juce::Result installPatches (const juce::File& source, const juce::File& target)
    {
        if (! source.isDirectory())
            return juce::Result::fail ("No factory folder at " + source.getFullPathName());

        if (! target.createDirectory())
            return juce::Result::fail ("Cannot create " + target.getFullPathName());

        int copied = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*.xml", juce::File::findFiles))
        {
            const auto destination = target.getChildFile (entry.getFile().getFileName());

            if (! entry.getFile().copyFileTo (destination))
                return juce::Result::fail ("Cannot write " + destination.getFullPathName());

            ++copied;
        }

        std::cout << "Installed " << copied << " factory patches in " << target.getFullPathName() << "\n";
        return juce::Result::ok();
    }

    /** Puts the container in place whole; a source that is not a readable container is
        refused. */
    juce::Result installContainer (const juce::File& source, const juce::File& target)
    {
        try
        {
            korvane::kvl::CPTFile check (source.getFullPathName());
        }
        catch (const korvane::kvl::Exception& e)
        {
            return juce::Result::fail (source.getFullPathName() + " is not a data container: " + e.message);
        }

        return korvane::tools::installFile (source, target);
    }
}

int main (int argc, char* argv[])
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File patches (argc > 1 ? cwd.getChildFile (argv[1]) : juce::File (DUNMOOR_FACTORY_SOURCE));
    const juce::File container (argc > 2 ? cwd.getChildFile (argv[2]) : juce::File (DUNMOOR_DATA_CONTAINER));
    const auto product = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData,
                                                                  "Dunmoor", true);

    auto result = installPatches (patches, product.getChildFile ("Patches"));

    if (result.wasOk())
        result = installContainer (container, product.getChildFile ("data.cpt5"));

    if (result.failed())
    {
        std::cerr << "dunmoor-install-data: " << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}

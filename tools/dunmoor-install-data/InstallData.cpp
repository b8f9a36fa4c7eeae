// Installs Dunmoor's factory data into <common application data>/Korvane/Dunmoor, the folder
// the instrument reads (KORVANE_DATA_ROOT is honoured): the factory patches into "Patches" and
// the packed images as "data.cpt5".
// Usage: dunmoor-install-data [factory source folder] [data container]

#include "core/platform/ShellFolders.h"
#include "install-support/InstallSupport.h"

#include <iostream>

namespace
{
    juce::Result installPatches (const juce::File& source, const juce::File& target)
    {
        int copied = 0;
        auto result = korvane::install::installFiles (source, target, "*.xml", false, copied);

        if (result.wasOk())
            std::cout << "Installed " << copied << " factory patches in " << target.getFullPathName() << "\n";

        return result;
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
    {
        result = korvane::install::installContainer (container, product.getChildFile ("data.cpt5"));

        if (result.wasOk())
            std::cout << "Installed " << product.getChildFile ("data.cpt5").getFullPathName() << "\n";
    }

    if (result.failed())
    {
        std::cerr << "dunmoor-install-data: " << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}

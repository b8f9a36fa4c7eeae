// Installs Tarnex's factory data into <common application data>/Korvane/Tarnex, the folder the
// instrument reads (KORVANE_DATA_ROOT is honoured): the packed images as "data.cpt5", the images
// it reads as plain files into "Images" and the factory patches into "Patches".
// Usage: tarnex-install-data [data container] [folder images] [factory source folder]

#include "core/platform/ShellFolders.h"
#include "install-support/InstallSupport.h"
#include "tarnex/container/TarnexContainerDialect.h"

#include <iostream>

int main (int argc, char* argv[])
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File container (argc > 1 ? cwd.getChildFile (argv[1]) : juce::File (TARNEX_DATA_CONTAINER));
    const juce::File images (argc > 2 ? cwd.getChildFile (argv[2]) : juce::File (TARNEX_FOLDER_IMAGES));
    const juce::File patches (argc > 3 ? cwd.getChildFile (argv[3]) : juce::File (TARNEX_FACTORY_SOURCE));
    const auto product = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData,
                                                                  "Tarnex", true);
    const auto target = product.getChildFile ("data.cpt5");
    int copiedImages = 0, copiedPatches = 0;

    auto result = korvane::install::installContainer (container, target, Tarnex::containerDialect);

    if (result.wasOk())
    {
        std::cout << "Installed " << target.getFullPathName() << "\n";
        result = korvane::install::installFiles (images, product.getChildFile ("Images"), "*.png", true, copiedImages);
    }

    if (result.wasOk())
        result = korvane::install::installFiles (patches, product.getChildFile ("Patches"), "*.xml", false, copiedPatches);

    if (result.failed())
    {
        std::cerr << "tarnex-install-data: " << result.getErrorMessage() << "\n";
        return 1;
    }

    std::cout << "Installed " << copiedImages << " images in " << product.getChildFile ("Images").getFullPathName() << "\n"
              << "Installed " << copiedPatches << " factory patches in " << product.getChildFile ("Patches").getFullPathName() << "\n";
    return 0;
}

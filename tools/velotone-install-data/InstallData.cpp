// Installs Velotone's images and help text into <common application data>/Korvane/Velotone,
// the folder the instrument reads (KORVANE_DATA_ROOT is honoured): the packed images as
// "Images/Images.cpt3" and the project's README as "README.md", which the editor's help and
// upgrade buttons open.
// Usage: velotone-install-data [images container] [README]

#include "core/platform/ShellFolders.h"
#include "install-support/InstallSupport.h"
#include "velotone/kvl/CPTFile.h"
#include "velotone/kvl/Exception.h"

#include <iostream>

int main (int argc, char* argv[])
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File images (argc > 1 ? cwd.getChildFile (argv[1]) : juce::File (VELOTONE_IMAGES_CONTAINER));
    const juce::File readme (argc > 2 ? cwd.getChildFile (argv[2]) : juce::File (VELOTONE_README));
    const auto product = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Velotone", true);

    auto result = juce::Result::ok();

    try
    {
        const kvl::CPTFile check (images.getFullPathName());
    }
    catch (const kvl::Exception& e)
    {
        result = juce::Result::fail (images.getFullPathName() + " is not an image container: " + e.message);
    }

    // Each goes in whole, so a running editor opens the old file or the new one.
    for (const auto& [source, target] : { std::pair { images, product.getChildFile ("Images").getChildFile ("Images.cpt3") },
                                          { readme, product.getChildFile ("README.md") } })
    {
        if (result.wasOk())
            result = korvane::install::installFile (source, target);

        if (result.wasOk())
            std::cout << "Installed " << target.getFullPathName() << "\n";
    }

    if (result.failed())
    {
        std::cerr << "velotone-install-data: " << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}

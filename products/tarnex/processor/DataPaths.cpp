/*
 * Builds the product's paths from a shell folder and a fixed relative name, with the product's own
 * folder added in one place.
 */
#include "tarnex/processor/DataPaths.h"

#include "core/platform/ShellFolders.h"

namespace Tarnex::Paths
{

namespace
{
using Folder = korvane::ShellFolders::Folder;

// Each path below starts here, so another product name would move all of them at once and leave
// existing files behind.
juce::File product (Folder folder)
{
    return korvane::ShellFolders::getProductFolder (folder, "Tarnex");
}
} // namespace

juce::File propertiesFile()      { return product (Folder::userApplicationData).getChildFile ("Data/props.xml"); }
juce::File metadataLibraryFile() { return product (Folder::userApplicationData).getChildFile ("Data/UPB_md_lib.xml"); }
juce::File factoryPatchFolder()  { return product (Folder::commonApplicationData).getChildFile ("Patches"); }
juce::File userPatchFolder()     { return product (Folder::documents).getChildFile ("User Patches"); }
juce::File dataContainerFile()   { return product (Folder::commonApplicationData).getChildFile ("data.cpt5"); }
juce::File imageFolder()         { return product (Folder::commonApplicationData).getChildFile ("Images"); }

} // namespace Tarnex::Paths

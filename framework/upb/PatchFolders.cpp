/*
 * Builds the product's folders and browser file paths from the shell folders, and converts the
 * browser's folder list between its stored tree and an array. Positions in that list carry
 * meaning, so both conversions keep them. The path checks forward to the shared korvane functions,
 * which keeps one set of rules for trusting a path.
 */
#include "upb/PatchFolders.h"

#include "core/files/FileNames.h"
#include "core/files/ValueTreeFile.h"
#include "core/platform/ShellFolders.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{

namespace
{
juce::File productFolder (ShellFolders::Folder folder, const juce::String& product)
{
    return ShellFolders::getProductFolder (folder, product);
}

// Used for both reading and writing the list, so the keys of the two sides cannot drift apart.
juce::String directoryKey (int index)
{
    return "Dir" + juce::String (index);
}
} // namespace

juce::File PatchFolders::getFactoryDirectory (const juce::String& product)
{
    return productFolder (ShellFolders::Folder::commonApplicationData, product).getChildFile ("Patches");
}

juce::File PatchFolders::getUserDirectory (const juce::String& product)
{
    return productFolder (ShellFolders::Folder::documents, product).getChildFile ("User Patches");
}

juce::File PatchFolders::getInitPatchFile (const juce::String& product)
{
    return getFactoryDirectory (product).getChildFile ("Init.xml");
}

juce::File PatchFolders::getPropertiesFile (const juce::String& product)
{
    return productFolder (ShellFolders::Folder::userApplicationData, product).getChildFile ("Data/props.korvane");
}

juce::File PatchFolders::getLibraryFile (const juce::String& product)
{
    return productFolder (ShellFolders::Folder::userApplicationData, product).getChildFile ("Data/UPB_md_lib.korvane");
}

juce::Array<juce::File> PatchFolders::loadDirectoryList (const juce::File& propertiesFile,
                                                         const juce::File& factoryDirectory,
                                                         const juce::File& userDirectory)
{
    // Each lookup on an invalid tree gives another invalid tree, so a missing child at either
    // level ends in the one test below.
    const auto stored = loadValueTreeFromFile (propertiesFile)
                            .getChildWithName (ids::upbProps)
                            .getChildWithName (ids::globalDirectoryList);

    if (! stored.isValid())
        return { factoryDirectory, userDirectory };

    juce::Array<juce::File> folders;

    // An unusable path still fills its slot: with a bad "Dir0" the user folder stays at index 1,
    // where MDL_Manager::makeImportSnapshot looks for it.
    for (int i = 0; i < stored.getNumProperties(); ++i)
        folders.add (fileFromStoredPath (stored[juce::Identifier (directoryKey (i))].toString()));

    return folders;
}

juce::ValueTree PatchFolders::createDirectoryListTree (const juce::Array<juce::File>& folders)
{
    juce::ValueTree list (ids::globalDirectoryList);

    for (int i = 0; i < folders.size(); ++i)
        list.setProperty (juce::Identifier (directoryKey (i)), folders.getReference (i).getFullPathName(), nullptr);

    return list;
}

juce::File PatchFolders::fileFromStoredPath (const juce::String& path)
{
    // The namespace is spelled out because the bare name would find this member again and recurse
    // without end; the same holds in isInsideFolder.
    return korvane::fileFromStoredPath (path);
}

bool PatchFolders::isInsideFolder (const juce::File& file, const juce::File& folder)
{
    return korvane::isInsideFolder (file, folder);
}

bool PatchFolders::isInsideAnyFolder (const juce::File& file, const juce::Array<juce::File>& folders)
{
    for (const auto& folder : folders)
        if (isInsideFolder (file, folder))
            return true;

    return false;
}

} // namespace korvane::upb

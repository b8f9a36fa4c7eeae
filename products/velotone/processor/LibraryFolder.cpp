/*
 * Locates the shared library folder and opens the containers in it. The factory file decides
 * whether anything is opened at all, and it leads the result, so callers can rely on its place
 * unless it was itself refused.
 */
#include "velotone/processor/LibraryFolder.h"

#include "velotone/engine/LibraryLayout.h"
#include "velotone/engine/LibraryProblems.h"
#include "velotone/kvl/Exception.h"

#include "core/platform/ShellFolders.h"

namespace velotone
{

juce::File getLibraryFolder()
{
    return korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Velotone")
        .getChildFile ("Libraries");
}

std::vector<kvl::CPTFile> scanLibraryFolder (const juce::File& folder)
{
    std::vector<kvl::CPTFile> result;
    const auto factory = folder.getChildFile (libraryLayout::factoryFileName);

    if (! factory.existsAsFile())
        return result;

    juce::Array<juce::File> files { factory };
    auto others = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kvl::CPTFile::extension,
                                         juce::File::FollowSymlinks::no);
    others.sort(); // the order a folder listing shows
    // The factory file already heads the list; left in here it would be opened twice.
    others.removeFirstMatchingValue (factory);
    files.addArray (others);

    for (const auto& file : files)
    {
        if (! file.hasFileExtension (kvl::CPTFile::extension))
            continue;

        // The try block sits inside the loop, so a refused file costs only its own entry and the
        // scan goes on.
        try
        {
            result.emplace_back (file.getFullPathName());
        }
        catch (const kvl::Exception& e)
        {
            printRefusedLibrary (file.getFileName(), e.message);
        }
    }

    return result;
}

} // namespace velotone

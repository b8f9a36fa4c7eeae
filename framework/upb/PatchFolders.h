#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb
{

/** Where a product keeps its patches and browser files, and the rules for trusting a path.

    Every location is built from korvane::ShellFolders, so tests and portable setups that set
    KORVANE_DATA_ROOT never touch a real home folder. A base folder that cannot be found gives
    a path below the empty string's folder, as the shell call would. The product's name (its
    processor's name) names its folders.
*/
struct PatchFolders
{
    static juce::File getFactoryDirectory (const juce::String& product);  ///< common data/Korvane/<product>/Patches
    static juce::File getUserDirectory (const juce::String& product);     ///< documents/Korvane/<product>/User Patches
    static juce::File getInitPatchFile (const juce::String& product);     ///< the factory folder's "Init.xml", existing or not
    static juce::File getPropertiesFile (const juce::String& product);    ///< user data/Korvane/<product>/Data/props.korvane
    static juce::File getLibraryFile (const juce::String& product);       ///< user data/Korvane/<product>/Data/UPB_md_lib.korvane

    /** Reads the folder list stored in the properties file's "UPB_Props"/"GlobalDirectoryList".

        A missing or unreadable file, or one without either child, gives the two defaults, so
        a damaged file never leaves the browser without folders. Stored keys "Dir0", "Dir1", ...
        are read for as many indexes as the list has properties; a missing key or a text that
        is not an absolute path gives an empty folder, which the library skips.
    */
    static juce::Array<juce::File> loadDirectoryList (const juce::File& propertiesFile,
                                                      const juce::File& factoryDirectory,
                                                      const juce::File& userDirectory);

    /** A "GlobalDirectoryList" tree with one "Dir<i>" property per folder, in order. */
    static juce::ValueTree createDirectoryListTree (const juce::Array<juce::File>& folders);

    /** A file for a path read from a file or tree: empty unless the text is an absolute path. */
    static juce::File fileFromStoredPath (const juce::String& path);

    /** True when the file lies strictly below the folder; compared after ".." is resolved,
        so "folder/../elsewhere" does not count. An empty folder contains nothing. */
    static bool isInsideFolder (const juce::File& file, const juce::File& folder);

    /** True when the file lies below one of the folders. */
    static bool isInsideAnyFolder (const juce::File& file, const juce::Array<juce::File>& folders);
};

} // namespace korvane::upb

#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace korvane::upb
{

/** The browser's persisted settings, the "UPB_Props" tree kept inside the properties file.

    All content lives in children: the program-change slots, the tag filter modes, the two
    confirmation settings, the sort order, the search mode, the folder last saved to and,
    refreshed whenever the tree is handed out for writing, the patch folder list.
*/
struct BrowserProperties
{
    static constexpr int numProgramChangeSlots = 128;

    /** The default tree, without "GlobalDirectoryList"; "LastDirectorySaved" holds the user folder. */
    static std::shared_ptr<juce::ValueTree> createDefault (const juce::File& userDirectory);

    /** The defaults with the children stored in the properties file merged in.

        A stored child whose type the defaults have replaces that default whole, at the stored
        child's index; stored children of any other type (the folder list among them) and the
        stored tree's own properties are dropped. A missing or unreadable file, or one without
        "UPB_Props", gives the defaults.
    */
    static std::shared_ptr<juce::ValueTree> load (const juce::File& propertiesFile, const juce::File& userDirectory);

    /** Replaces the tree's "GlobalDirectoryList" by one listing the folders, as its last child. */
    static void refreshDirectoryList (juce::ValueTree& properties, const juce::Array<juce::File>& folders);

    /** The folder "LastDirectorySaved" names when it names an existing folder (a stored path
        comes from a file anyone may edit), else the fallback. */
    static juce::File getLastSaveFolder (const juce::ValueTree& properties, const juce::File& fallback);
};

} // namespace korvane::upb

#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The folders the products keep their files in, answered from the XDG conventions.

    Setting the environment variable KORVANE_DATA_ROOT to a folder redirects all four
    below it (common/, user/, Documents/, Desktop/), and the temporary folder to its temp/,
    so that tests and portable setups never touch a real home folder or leave files in the
    system's temporary folder.
*/
struct ShellFolders
{
    enum class Folder
    {
        commonApplicationData, ///< shared product data: factory patches, layouts, containers
        userApplicationData,   ///< per-user settings: props file, metadata library
        documents,             ///< where user patches live
        desktop                ///< first folder of file choosers
    };

    static constexpr const char* rootVariable = "KORVANE_DATA_ROOT";

    /** The folder; with create set, it and its parents are created when missing. */
    static juce::File getFolder (Folder folder, bool create = false);

    /** <folder>/Korvane/<product>, the base of a product's files in that folder. */
    static juce::File getProductFolder (Folder folder, const juce::String& product, bool create = false);

    /** Where temporary copies go (extracted container entries, files dragged to a host):
        JUCE's temporary folder ($TMPDIR, else /tmp), or <KORVANE_DATA_ROOT>/temp. */
    static juce::File getTemporaryFolder (bool create = false);
};

} // namespace korvane

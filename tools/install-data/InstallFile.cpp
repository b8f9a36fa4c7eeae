/*
 * Installs one file by staging a copy and swapping it in, stopping at the first step that fails.
 */
#include "install-data/InstallFile.h"

#include <iostream>

namespace korvane::tools
{

juce::Result installFile (const juce::File& source, const juce::File& target)
{
    if (! target.getParentDirectory().createDirectory())
        return juce::Result::fail ("Cannot create " + target.getParentDirectory().getFullPathName());

    juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);

    // The size comparison catches a short copy while the old target is still untouched; the staged
    // file is deleted when it goes out of scope.
    if (! source.copyFileTo (staged.getFile()) || staged.getFile().getSize() != source.getSize())
        return juce::Result::fail ("Cannot write " + staged.getFile().getFullPathName());

    if (! staged.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + target.getFullPathName());

    std::cout << "Installed " << target.getFullPathName() << "\n";
    return juce::Result::ok();
}

} // namespace korvane::tools

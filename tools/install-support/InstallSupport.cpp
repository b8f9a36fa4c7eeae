/*
 * Installs data as a checked container, a single file or a folder of files, reporting failures as
 * a result that names the path. A container is opened first and then goes through the single-file
 * route, which replaces its target in one move. The folder route copies straight to each
 * destination.
 */
#include "install-support/InstallSupport.h"

#include "core/container/CPTFile.h"
#include "core/container/Exception.h"

namespace korvane::install
{

juce::Result installContainer (const juce::File& source, const juce::File& target, const kvl::ContainerDialect& dialect)
{
    try
    {
        // Built only for its constructor, which throws when the source cannot be read as a
        // container; the target has not been touched yet.
        kvl::CPTFile check (source.getFullPathName(), dialect);
    }
    catch (const kvl::Exception& e)
    {
        return juce::Result::fail (source.getFullPathName() + " is not a data container: " + e.message);
    }

    return installFile (source, target);
}

juce::Result installFile (const juce::File& source, const juce::File& target)
{
    if (! target.getParentDirectory().createDirectory())
        return juce::Result::fail ("Cannot create " + target.getParentDirectory().getFullPathName());

    juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);

    if (! source.copyFileTo (staged.getFile()) || staged.getFile().getSize() != source.getSize())
        return juce::Result::fail ("Cannot write " + staged.getFile().getFullPathName());

    if (! staged.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + target.getFullPathName());

    return juce::Result::ok();
}

juce::Result installFiles (const juce::File& source, const juce::File& target, const juce::String& pattern, bool recursive, int& copied)
{
    // Reset before any check, so an early failure reports 0.
    copied = 0;

    if (! source.isDirectory())
        return juce::Result::fail ("No folder at " + source.getFullPathName());

    if (! target.createDirectory())
        return juce::Result::fail ("Cannot create " + target.getFullPathName());

    for (const auto& entry : juce::RangedDirectoryIterator (source, recursive, pattern, juce::File::findFiles))
    {
        // The relative path keeps subfolders: a/b.png under source lands at a/b.png under target.
        const auto destination = target.getChildFile (entry.getFile().getRelativePathFrom (source));

        // Files copied before a failure stay, and copied tells how many.
        if (! destination.getParentDirectory().createDirectory() || ! entry.getFile().copyFileTo (destination))
            return juce::Result::fail ("Cannot write " + destination.getFullPathName());

        ++copied;
    }

    return juce::Result::ok();
}

} // namespace korvane::install

/*
 * Turns a container file on disk into decoded images. The constructor opens the file and remembers
 * its size and modification time. Each lookup compares that stamp with the disk, reopens the file
 * if they differ, then reads one entry into memory and decodes it. Container exceptions end here
 * as a null image or the unavailable flag.
 */
#include "dunmoor/widgets/ImageLoader.h"

#include "core/container/Exception.h"
#include "core/platform/ShellFolders.h"

namespace Dunmoor
{

juce::File getDataContainerFile()
{
    return korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Dunmoor")
        .getChildFile ("data.cpt5");
}

ImageLoader::ImageLoader (juce::File containerFile)
    : file (std::move (containerFile))
{
    open();
}

ImageLoader::~ImageLoader() = default;

ImageLoader::Stamp ImageLoader::stampOf (const juce::File& f)
{
    // A missing file or a directory gives the default stamp, whose size of -1 no existing file can
    // have, so a file that appears or vanishes later also counts as a change.
    if (! f.existsAsFile())
        return {};

    return { f.getSize(), f.getLastModificationTime().toMilliseconds() };
}

void ImageLoader::open()
{
    unavailable = false;
    container.reset();
    // Taken before the container is read: a file replaced in between then differs at the next
    // lookup and is opened again.
    openedStamp = stampOf (file);

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        unavailable = true;
        return;
    }

    try
    {
        container = std::make_unique<korvane::kvl::CPTFile> (file.getFullPathName());
    }
    catch (const korvane::kvl::Exception&)
    {
        unavailable = true;
    }
}

juce::Image ImageLoader::getImage (const juce::String& relativeName)
{
    // Entries are read by offset from the file on disk: a container installed over the one
    // this loader indexed would hand out pieces of the new file under the old index.
    if (! (stampOf (file) == openedStamp))
        open();

    if (unavailable || container == nullptr || relativeName.isEmpty())
        return {};

    try
    {
        std::unique_ptr<korvane::kvl::Input> input (container->openInputIfPresent (relativeName));

        if (input == nullptr)
            return {};

        const auto size = input->getSize();
        juce::MemoryBlock bytes (size);

        // An empty entry or a short read gives a null image instead of a decode of partly filled
        // memory.
        if (size == 0 || input->read (bytes.getData(), (int) size) != (int) size)
            return {};

        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    }
    catch (const korvane::kvl::Exception&)
    {
        return {};
    }
}

juce::Image loadImage (const juce::String& relativeName)
{
    return ImageLoader (getDataContainerFile()).getImage (relativeName);
}

} // namespace Dunmoor

/*
 * Collects entries in memory and turns them into a container when writeTo is called. The add
 * methods build entry paths from the layout's folders and extensions and queue the bytes; writeTo
 * makes the folders first, because each file is added under its parent's number. The queue is left
 * as it is, so a library can be written, extended and written again.
 */
#include "velotone-library/LibraryWriter.h"

#include "container-writer/ContainerWriter.h"
#include "velotone/engine/LibraryLayout.h"

#include <map>

namespace velotone::tools
{

juce::String LibraryWriter::addSample (const juce::String& name, const juce::MemoryBlock& aiff)
{
    const auto entry = juce::String (libraryLayout::samplesFolder) + "/" + name + libraryLayout::sampleExtension;
    items.push_back ({ libraryLayout::samplesFolder, entry, aiff });
    return entry;
}

void LibraryWriter::addInstrument (const juce::String& name, const std::vector<MapZone>& zones)
{
    const auto text = writeInstrumentMap (zones);
    // The block copies the bytes, so the local text may go; the count leaves out the terminating
    // null.
    items.push_back ({ libraryLayout::instrumentsFolder,
                       juce::String (libraryLayout::instrumentsFolder) + "/" + name + libraryLayout::instrumentExtension,
                       juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) });
}

void LibraryWriter::addPatch (const juce::String& name, const Patch& patch)
{
    const auto text = writePatch (patch);
    items.push_back ({ libraryLayout::patchesFolder,
                       juce::String (libraryLayout::patchesFolder) + "/" + name + libraryLayout::patchExtension,
                       juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) });
}

void LibraryWriter::addRaw (const juce::String& folder, const juce::String& entryName, const juce::MemoryBlock& data)
{
    items.push_back ({ folder, entryName, data });
}

juce::Result LibraryWriter::writeTo (const juce::File& file) const
{
    korvane::kvl::ContainerWriter writer (korvane::kvl::ContainerWriter::earlierForm);
    writer.setInfo (info);
    std::map<juce::String, std::uint32_t> folders;

    for (const char* folder : { libraryLayout::instrumentsFolder, libraryLayout::patchesFolder, libraryLayout::samplesFolder })
        folders[folder] = writer.addFolder (folder);

    for (const auto& item : items)
    {
        auto& parent = folders[item.folder];

        // The map gives 0 for a folder not seen before, which is then added once; an empty folder
        // name keeps 0 as its parent.
        if (parent == 0 && item.folder.isNotEmpty())
            parent = writer.addFolder (item.folder);

        writer.addFile (item.name, item.data, parent);
    }

    return writer.writeTo (file);
}

} // namespace velotone::tools

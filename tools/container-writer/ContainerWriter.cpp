/*
 * Packs a tree of named folders and files into one binary container, built in memory and then
 * saved. Callers first fill a shared item list, entry by entry or from a folder on disk; build
 * then turns that list into bytes, and writeTo saves what build returns. The list order fixes the
 * ids, the index order and the order of the file data. Because the index comes before the data,
 * build works out its size first so that each entry can carry its final offset.
 */
#include "container-writer/ContainerWriter.h"

#include "core/container/CPTFile.h"

#include <limits>
#include <map>

namespace korvane::kvl
{
// Ties the writer's later header form to the reader's constants, so changing one without the other
// stops the build.
static_assert (ContainerWriter::laterForm.magic == CPTFile::magic
               && ContainerWriter::laterForm.majorVersion == CPTFile::majorVersion
               && ContainerWriter::laterForm.minorVersion == CPTFile::minorVersion);

namespace
{
    // Low byte first whatever the host's byte order: 0x0102 is written as 02 01. Bits above the
    // sixteenth are dropped.
    void putUInt16 (juce::MemoryOutputStream& out, std::uint32_t v)
    {
        out.writeByte (static_cast<char> (v & 0xff));
        out.writeByte (static_cast<char> ((v >> 8) & 0xff));
    }

    // Takes 64 bits so callers can pass sizes unconverted, but only the low 32 are written; build
    // checks offsets and sizes against that limit.
    void putUInt32 (juce::MemoryOutputStream& out, std::uint64_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.writeByte (static_cast<char> ((v >> shift) & 0xff));
    }
}

// Ids count from 1 in the order of adding. Pass the returned id as parentId to put entries inside
// this folder.
std::uint32_t ContainerWriter::addFolder (const juce::String& name, std::uint32_t parentId)
{
    Item item;
    item.name = name;
    item.isDirectory = true;
    item.id = static_cast<std::uint32_t> (items.size() + 1);
    item.parentId = parentId;
    items.push_back (std::move (item));
    return items.back().id;
}

std::uint32_t ContainerWriter::addFile (const juce::String& name, const juce::MemoryBlock& data, std::uint32_t parentId)
{
    Item item;
    item.name = name;

    if (! data.isEmpty()) // copying an empty block would pass a null pointer to memcpy
        item.data = data;

    item.id = static_cast<std::uint32_t> (items.size() + 1);
    item.parentId = parentId;
    items.push_back (std::move (item));
    return items.back().id;
}

// Entries are named by their whole relative path, such as Kits/Snare/a.wav, and also linked by
// parent id. If a read fails, the entries added before it stay in the list.
juce::Result ContainerWriter::addFolderContents (const juce::File& folder)
{
    if (! folder.isDirectory())
        return juce::Result::fail ("Not a folder: " + folder.getFullPathName());

    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                           juce::File::FollowSymlinks::no);

    std::vector<std::pair<juce::String, juce::File>> sorted;

    for (const auto& child : children)
        sorted.emplace_back (child.getRelativePathFrom (folder).replaceCharacter ('\\', '/'), child);

    // A folder's path is a prefix of its children's, so it always comes before them.
    std::sort (sorted.begin(), sorted.end(),
               [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });

    std::map<juce::String, std::uint32_t> folderIds;

    for (const auto& [relative, child] : sorted)
    {
        const auto parentPath = relative.upToLastOccurrenceOf ("/", false, false);
        // Relies on the sort above: operator[] would silently insert 0 for a folder not yet
        // entered.
        const auto parent = relative.containsChar ('/') ? folderIds[parentPath] : rootId;

        if (child.isDirectory())
        {
            folderIds[relative] = addFolder (relative, parent);
            continue;
        }

        juce::MemoryBlock data;

        if (! child.loadFileAsData (data))
            return juce::Result::fail ("Couldn't read " + child.getFullPathName());

        addFile (relative, data, parent);
    }

    return juce::Result::ok();
}

juce::Result ContainerWriter::build (juce::MemoryBlock& result) const
{
    constexpr auto limit = static_cast<std::uint64_t> (std::numeric_limits<std::uint32_t>::max());

    juce::MemoryOutputStream out;

    // Block 0: mode byte 0 (plain), nothing else is read.
    out.writeRepeatedByte (0, CPTFile::blockSize);

    putUInt32 (out, form.magic);
    putUInt16 (out, form.majorVersion);
    putUInt16 (out, form.minorVersion);
    putUInt32 (out, 0);

    const auto infoBytes = info.toUTF8();
    // Counted in UTF-8 bytes, not characters, since that is what gets written; an accented letter
    // can take two.
    const auto infoLength = static_cast<std::uint64_t> (info.getNumBytesAsUTF8());
    out.write ("INFO", 4);
    putUInt32 (out, infoLength);
    out.write (infoBytes.getAddress(), infoLength);

    out.write ("IDX!", 4);
    putUInt32 (out, 0);
    putUInt32 (out, items.size());

    std::uint64_t indexSize = 0;

    // Must match the fields written per entry below, or every offset shifts. An entry takes 22
    // bytes plus its name, so a.wav takes 27.
    for (const auto& item : items)
        indexSize += 2 + 4 + item.name.getNumBytesAsUTF8() + 4 + 4 + 4 + 4;

    // Offsets count from the start of the output, block 0 included. With empty info and a.wav as
    // the sole item, its data starts at blockSize + 32 + 27.
    auto dataOffset = static_cast<std::uint64_t> (out.getPosition()) + indexSize;

    for (const auto& item : items)
    {
        const auto nameLength = static_cast<std::uint64_t> (item.name.getNumBytesAsUTF8());
        const auto size = static_cast<std::uint64_t> (item.data.getSize());

        // Checked before the entry is written, so no offset or size is cut to 32 bits. Failing
        // here leaves result untouched.
        if (dataOffset + size > limit)
            return juce::Result::fail ("The container would exceed 4 GB");

        putUInt16 (out, item.isDirectory ? 1u : 0u);
        putUInt32 (out, nameLength);
        out.write (item.name.toRawUTF8(), nameLength);
        putUInt32 (out, item.isDirectory ? 0 : dataOffset);
        putUInt32 (out, size);
        putUInt32 (out, item.id);
        putUInt32 (out, item.parentId);

        dataOffset += size;
    }

    // Must follow the index loop's order, with nothing between items, because the offsets were
    // summed that way.
    for (const auto& item : items)
        if (! item.data.isEmpty())
            out.write (item.data.getData(), item.data.getSize());

    // Pads with zeros to a full block; a length already on a block boundary gets none.
    if (const auto partial = static_cast<std::uint64_t> (out.getPosition()) % CPTFile::blockSize; wholeBlocks && partial != 0)
        out.writeRepeatedByte (0, static_cast<size_t> (CPTFile::blockSize - partial));

    result = out.getMemoryBlock();
    return juce::Result::ok();
}

juce::Result ContainerWriter::writeTo (const juce::File& file) const
{
    juce::MemoryBlock data;

    if (auto built = build (data); built.failed())
        return built;

    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail ("Couldn't create " + file.getParentDirectory().getFullPathName());

    // Written to a temporary file first and then swapped in, so a failed write leaves an existing
    // target as it was.
    juce::TemporaryFile temporary (file);

    if (! temporary.getFile().replaceWithData (data.getData(), data.getSize())
        || ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Couldn't write " + file.getFullPathName());

    return juce::Result::ok();
}
} // namespace korvane::kvl

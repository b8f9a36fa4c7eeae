#include "velotone/kvl/CPTFile.h"

#include "velotone/kvl/Exception.h"

#include "core/container/ContainerIndex.h"
#include "core/platform/ShellFolders.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kvl
{

struct CPTFile::Index
{
    juce::File file;
    std::int64_t fileSize = 0;
    juce::String info;
    float version = 0.0f;
    bool scrambled = false;
    std::vector<Entry> entries;
};

namespace
{
    constexpr const char* unitName = "kvlCPTFile3";

    [[noreturn]] void fail (const char* message, int line, int code = errorCodes::badFormat)
    {
        throw Exception (message, unitName, line, code);
    }

    /** Sequential little-endian reads from the start of a container, each checked against
        the file's end. */
    class HeaderReader
    {
    public:
        HeaderReader (juce::FileInputStream& in, std::int64_t size) : stream (in), fileSize (size) {}

        void seek (std::int64_t position)
        {
            if (position > fileSize || ! stream.setPosition (position))
                kvl::fail ("Unexpected end of CPT file", __LINE__);
        }

        void read (void* destination, std::uint64_t count)
        {
            requireBytes (count, "Unexpected end of CPT file", __LINE__);

            if (count > 0 && stream.read (destination, static_cast<int> (count)) != static_cast<int> (count))
                kvl::fail ("Couldn't read CPT file", __LINE__, 1);
        }

        std::uint16_t readUInt16()
        {
            std::uint8_t b[2];
            read (b, 2);
            return static_cast<std::uint16_t> (b[0] | (b[1] << 8));
        }

        std::uint32_t readUInt32()
        {
            std::uint8_t b[4];
            read (b, 4);
            return static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
                 | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24);
        }

        /** Throws unless count more bytes lie between the position and the end of the file. */
        void requireBytes (std::uint64_t count, const char* message, int line) const
        {
            const auto position = stream.getPosition();

            if (position > fileSize || count > static_cast<std::uint64_t> (fileSize - position))
                kvl::fail (message, line);
        }

        [[noreturn]] void fail (const juce::String& message, int line) const
        {
            Exception e ("", unitName, line, errorCodes::badFormat);
            e.message = message;
            throw e;
        }

    private:
        juce::FileInputStream& stream;
        std::int64_t fileSize;
    };

    /** The entry name's parts below the extraction folder, or false when any part could step
        outside it: empty parts (absolute paths), ".", "..", or drive and stream colons. */
    bool splitSafeRelativePath (const juce::String& relative, juce::StringArray& parts)
    {
        parts = juce::StringArray::fromTokens (relative.replaceCharacter ('\\', '/'), "/", "");

        if (parts.isEmpty())
            return false;

        for (const auto& part : parts)
            if (part.isEmpty() || part == "." || part == ".." || part.containsChar (':'))
                return false;

        return true;
    }
} // namespace

CPTFile::CPTFile() : index (std::make_shared<Index>()) {}

CPTFile::CPTFile (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        fail ("Couldn't open file", __LINE__, errorCodes::cannotOpen);

    auto result = std::make_shared<Index>();
    result->file = juce::File (path);

    juce::FileInputStream stream (result->file);

    if (stream.failedToOpen() || result->file.isDirectory())
        fail ("Couldn't open file", __LINE__, errorCodes::cannotOpen);

    result->fileSize = stream.getTotalLength();
    HeaderReader reader (stream, result->fileSize);

    std::uint8_t mode = 0;
    reader.read (&mode, 1);

    // Only the maker's own routine can read scrambled blocks.
    if (mode == scrambledMode)
        fail ("Scrambled CPT blocks are not supported", __LINE__);

    reader.seek (blockSize);

    if (reader.readUInt32() != magic)
        fail ("Not a valid CPT file", __LINE__);

    const auto major = reader.readUInt16();
    const auto minor = reader.readUInt16();
    result->version = static_cast<float> (minor) * 0.01f + static_cast<float> (major);
    reader.readUInt32();

    if (major != majorVersion || minor != minorVersion)
        fail ("Wrong Version of CPT File", __LINE__);

    auto contents = korvane::kvl::containerIndex::read (reader, result->fileSize);
    result->info = korvane::kvl::containerIndex::decodeName (contents.info.data(), contents.info.size());
    result->entries.reserve (contents.records.size());

    for (auto& record : contents.records)
    {
        Entry entry;
        entry.name = std::move (record.name);
        entry.offset = record.offset;
        entry.size = record.size;
        entry.isDirectory = record.isDirectory;
        entry.id = record.id;
        entry.parentId = record.parentId;
        result->entries.push_back (std::move (entry));
    }

    index = std::move (result);
}

juce::String CPTFile::getLibraryName() const
{
    return index->file == juce::File() ? juce::String (emptyName) : index->file.getFileNameWithoutExtension();
}

void CPTFile::listContents (std::vector<juce::String>& out) const
{
    out.push_back ("CPT version " + juce::String (index->version, 2) + ", " + juce::String (index->fileSize)
                   + " bytes, info length " + juce::String (index->info.getNumBytesAsUTF8()));
    out.push_back (index->scrambled ? "Encrypted" : "Not Encrypted");

    for (const auto& entry : index->entries)
        out.push_back (entry.name.replaceCharacter ('\\', '/'));
}

const CPTFile::Entry* CPTFile::findEntry (const juce::String& name) const
{
    for (const auto& entry : index->entries)
        if (entry.name == name)
            return &entry;

    return nullptr;
}

bool CPTFile::readEntry (const juce::String& name, juce::MemoryBlock& out, std::uint32_t maximumBytes) const
{
    const auto* entry = findEntry (name);

    if (entry == nullptr || entry->isDirectory)
        return false;

    if (entry->size > maximumBytes)
    {
        Exception e ("", unitName, __LINE__, errorCodes::badFormat);
        e.message = korvane::kvl::containerIndex::overLimit ("CPT entry size", entry->size, maximumBytes);
        throw e;
    }

    juce::FileInputStream stream (index->file);

    if (stream.failedToOpen())
        fail ("Couldn't open file", __LINE__, errorCodes::cannotOpen);

    // The file may have been replaced since the index was read.
    if (stream.getTotalLength() < static_cast<std::int64_t> (entry->offset) + entry->size
        || ! stream.setPosition (entry->offset))
        fail ("CPT entry data lies outside the file", __LINE__);

    out.setSize (entry->size, false);

    if (entry->size > 0 && stream.read (out.getData(), static_cast<int> (entry->size)) != static_cast<int> (entry->size))
        fail ("Unexpected end of CPT file", __LINE__);

    return true;
}

juce::StringArray CPTFile::listFiles (const juce::String& folder) const
{
    juce::StringArray names;
    const auto* parent = findEntry (folder);

    if (parent == nullptr || ! parent->isDirectory)
        return names;

    for (const auto& entry : index->entries)
        if (! entry.isDirectory && entry.parentId == parent->id && &entry != parent)
            names.add (entry.name);

    return names;
}

juce::String CPTFile::extractToTemp (const juce::String& name) const
{
    juce::StringArray parts;

    if (! contains (name) || ! splitSafeRelativePath (name, parts))
        return {};

    juce::MemoryBlock data;

    try
    {
        if (! readEntry (name, data))
            return {};
    }
    catch (const Exception&)
    {
        return {};
    }

    const auto folder = korvane::ShellFolders::getTemporaryFolder().getChildFile ("Velotone");
    auto target = folder;

    for (const auto& part : parts)
        target = target.getChildFile (part);

    if (! target.isAChildOf (folder) || target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return {};

    // Written beside the target and moved over it once complete, so the target name never
    // holds a partial copy.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! temporary.getFile().replaceWithData (data.getData(), data.getSize())
        || ! temporary.overwriteTargetFileWithTemporary())
        return {};

    return target.getFullPathName();
}

const std::vector<CPTFile::Entry>& CPTFile::getEntries() const { return index->entries; }
const juce::String& CPTFile::getInfo() const                  { return index->info; }
float CPTFile::getVersion() const                             { return index->version; }
const juce::File& CPTFile::getFile() const                    { return index->file; }

} // namespace kvl

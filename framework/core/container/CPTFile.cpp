#include "core/container/CPTFile.h"

#include "core/container/ContainerIndex.h"

#include "core/container/Exception.h"
#include "core/container/StdioFile.h"
#include "core/platform/ShellFolders.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace korvane::kvl
{
namespace
{
    constexpr const char* unitName = "kvlCPTFile";
    constexpr std::int64_t headerOffset = CPTFile::blockSize;

    [[noreturn]] void fail (const char* message, int line, int code = errorCodes::badFormat)
    {
        throw Exception (message, unitName, line, code);
    }

    bool isPlainAscii (const char* data, std::size_t length)
    {
        return std::all_of (data, data + length, [] (char c) { return (static_cast<unsigned char> (c) & 0x80) == 0; });
    }

    juce::String decodeInfo (const char* data, std::size_t length)
    {
        if (isPlainAscii (data, length) || juce::CharPointer_UTF8::isValidString (data, static_cast<int> (length)))
            return juce::String::fromUTF8 (data, static_cast<int> (length));

        return {};
    }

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

    bool fileHoldsEntry (const juce::File& target, Input& input)
    {
        if (target.getSize() != static_cast<std::int64_t> (input.getSize()))
            return false;

        juce::FileInputStream existing (target);

        if (existing.failedToOpen())
            return false;

        char expected[4096];
        char actual[4096];

        for (;;)
        {
            const int n = input.read (expected, (int) sizeof (expected));

            if (n <= 0)
                return existing.isExhausted();

            if (existing.read (actual, n) != n || std::memcmp (expected, actual, (size_t) n) != 0)
                return false;
        }
    }
}

struct CPTFile::IndexSource
{
    CPTFile& reader;

    void read (void* destination, std::size_t count) { reader.read (destination, count); }
    std::uint16_t readUInt16() { return reader.readUInt16(); }
    std::uint32_t readUInt32() { return reader.readUInt32(); }
    void requireBytes (std::uint64_t count, const char* message, int line) const { reader.requireBytes (count, message, line); }

    [[noreturn]] void fail (const juce::String& message, int line) const
    {
        Exception e ("", unitName, line, errorCodes::badFormat);
        e.message = message;
        throw e;
    }
};

CPTFile::CPTFile (const juce::String& containerPath, const ContainerDialect& dialectToUse)
    : dialect (dialectToUse), path (containerPath), file (containerPath)
{
    handle = detail::openForReading (path);

    if (handle == nullptr)
        fail ("Couldn't open file", __LINE__, errorCodes::cannotOpen);

    try
    {
        fileSize = detail::sizeOf (handle);

        if (fileSize < 0)
            fail (dialect.seekFailed, __LINE__, 1);

        open();
    }
    catch (...)
    {
        std::fclose (handle);
        handle = nullptr;
        throw;
    }
}

CPTFile::~CPTFile()
{
    if (handle != nullptr)
        std::fclose (handle);
}

void CPTFile::open()
{
    position = 0;
    std::uint8_t mode = 0;
    read (&mode, 1);

    if (mode == scrambledMode)
    {
        seed = readUInt32();
        scrambled = true;
    }

    position = headerOffset;

    if (readUInt32() != magic)
        fail (dialect.notAContainer, __LINE__);

    const auto major = readUInt16();
    const auto minor = readUInt16();
    version = static_cast<float> (minor) * 0.01f + static_cast<float> (major);
    headerWord = readUInt32();

    if (version != 5.0f)
        fail ("Wrong Version of CPT File", __LINE__);

    IndexSource source { *this };
    auto contents = containerIndex::read (source, fileSize);
    infoLength = static_cast<std::uint32_t> (contents.info.size());
    info = decodeInfo (contents.info.data(), contents.info.size());
    entries.reserve (contents.records.size());

    for (auto& record : contents.records)
    {
        Entry entry;
        entry.name = std::move (record.name);
        entry.offset = record.offset;
        entry.size = static_cast<int> (record.size);
        entry.isDirectory = record.isDirectory;
        entry.id = record.id;
        entry.parentId = record.parentId;
        entries.push_back (std::move (entry));
    }
}

void CPTFile::requireBytes (std::uint64_t count, const char* message, int line) const
{
    if (position > fileSize || count > static_cast<std::uint64_t> (fileSize - position))
        fail (message, line);
}

void CPTFile::read (void* destination, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*> (destination);

    while (count > 0)
    {
        const auto index = position / blockSize;

        if (index != blockIndex)
        {
            // Block 0 is never scrambled; the rest cannot be read without the routine.
            if (scrambled && index > 0)
                fail ("Scrambled CPT blocks are not supported", __LINE__);

            blockIndex = -1;

            if (const int error = detail::seekTo (handle, index * blockSize); error != 0)
                fail (dialect.seekFailed, __LINE__, error);

            const auto got = std::fread (block, 1, blockSize, handle);

            if (dialect.shortBlockFails && got != static_cast<std::size_t> (blockSize))
                fail (dialect.shortBlock, __LINE__, dialect.shortBlockCode);

            std::memset (block + got, 0, blockSize - got);
            blockLength = static_cast<int> (got);
            blockIndex = index;
        }

        const auto inBlock = static_cast<int> (position % blockSize);

        if (inBlock >= blockLength)
            fail ("Unexpected end of CPT file", __LINE__);

        const auto take = std::min (count, static_cast<std::size_t> (blockLength - inBlock));
        std::memcpy (out, block + inBlock, take);
        out += take;
        count -= take;
        position += static_cast<std::int64_t> (take);
    }
}

std::uint16_t CPTFile::readUInt16()
{
    std::uint8_t b[2];
    read (b, 2);
    return static_cast<std::uint16_t> (b[0] | (b[1] << 8));
}

std::uint32_t CPTFile::readUInt32()
{
    std::uint8_t b[4];
    read (b, 4);
    return static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
         | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24);
}

const CPTFile::Entry* CPTFile::findEntry (const juce::String& name) const
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return &entry;

    return nullptr;
}

bool CPTFile::isDirectory (const juce::String& name)
{
    return std::any_of (entries.begin(), entries.end(),
                        [&] (const Entry& e) { return e.isDirectory && e.name == name; });
}

bool CPTFile::exists (const juce::String& name)
{
    return findEntry (name) != nullptr;
}

void CPTFile::listDirectory (const juce::String& name, std::vector<juce::String>& out)
{
    const auto folder = std::find_if (entries.begin(), entries.end(),
                                      [&] (const Entry& e) { return e.isDirectory && e.name == name; });

    if (folder == entries.end())
        return;

    for (const auto& entry : entries)
        if (entry.parentId == folder->id)
            out.push_back (entry.name);
}

Input* CPTFile::openInput (const juce::String& name)
{
    if (const auto* entry = findEntry (name))
        return new CPTFileInput (path, entry->offset, static_cast<std::uint32_t> (entry->size), keyState, scrambled);

    return nullptr;
}

Input* CPTFile::openInputIfPresent (const juce::String& name)
{
    if (! file.existsAsFile())
        return nullptr;

    return openInput (name);
}

juce::String CPTFile::extractToFile (const juce::String& name)
{
    std::unique_ptr<Input> input (openInputIfPresent (name));

    if (input == nullptr)
        return {};

    juce::StringArray parts;

    if (! splitSafeRelativePath (name.upToLastOccurrenceOf (".", false, false), parts))
        return {};

    auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();

    if (module.isEmpty())
        module = "Korvane";

    const auto folder = ShellFolders::getTemporaryFolder().getChildFile (module);
    auto target = folder;

    parts.getReference (parts.size() - 1) += ".korvane";

    for (const auto& part : parts)
        target = target.getChildFile (part);

    if (! target.isAChildOf (folder) || target.isDirectory())
        return {};

    // A file left by an earlier run is kept only when it is a complete, current copy.
    if (target.existsAsFile() && fileHoldsEntry (target, *input))
        return target.getFullPathName();

    input->seek (0, 0);

    if (! target.getParentDirectory().createDirectory())
        return {};

    // Written beside the target and moved over it once complete, so the target name never
    // holds a partial copy.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen())
            return {};

        char chunk[256];
        std::uint32_t written = 0;

        for (;;)
        {
            const int n = input->read (chunk, (int) sizeof (chunk));

            if (n > 0 && ! out.write (chunk, (size_t) n))
                return {};

            written += static_cast<std::uint32_t> (std::max (n, 0));

            if (n < (int) sizeof (chunk) || input->isExhausted())
                break;
        }

        out.flush();

        if (out.getStatus().failed() || written != input->getSize())
            return {};
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return {};

    return target.getFullPathName();
}

} // namespace korvane::kvl

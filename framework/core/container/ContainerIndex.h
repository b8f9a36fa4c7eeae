#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvane::kvl
{

/** What both forms of the container hold after their version: an info text and an index of
    files and folders. The two readers differ in how they reach the bytes (blocks, a stream)
    and in the header before this part; they share its parsing and every check of it. */
namespace containerIndex
{
    // Sane limits, checked after the check against the file's size and before anything is
    // built from a length.
    inline constexpr std::uint32_t maximumInfoBytes = 64 * 1024;
    inline constexpr std::uint32_t maximumEntries = 1024 * 1024;
    inline constexpr std::uint32_t maximumNameBytes = 4096;

    // type, name length, offset, size, id, parent id: a record without its name.
    inline constexpr std::uint64_t minimumRecordSize = 2 + 4 + 4 + 4 + 4 + 4;

    /** One record of the index as stored. */
    struct Record
    {
        juce::String name;
        std::uint32_t offset = 0;
        std::uint32_t size = 0; ///< at most INT_MAX, and offset + size within the file
        bool isDirectory = false;
        std::uint32_t id = 0;
        std::uint32_t parentId = 0;
    };

    struct Contents
    {
        std::vector<char> info; ///< the info text's bytes, for each reader to decode its way
        std::vector<Record> records;
    };

    /** UTF-8 when the bytes are valid UTF-8; otherwise each byte stands for the character of
        that code. One pass either way. */
    inline juce::String decodeName (const char* data, std::size_t length)
    {
        if (juce::CharPointer_UTF8::isValidString (data, static_cast<int> (length)))
            return juce::String::fromUTF8 (data, static_cast<int> (length));

        std::vector<juce::juce_wchar> chars (length + 1, 0);
        std::transform (data, data + length, chars.begin(),
                        [] (char c) { return static_cast<juce::juce_wchar> (static_cast<unsigned char> (c)); });
        return juce::String (juce::CharPointer_UTF32 (chars.data()));
    }

    /** "<what> <length> exceeds the limit of <limit>" */
    inline juce::String overLimit (const char* what, std::uint64_t length, std::uint64_t limit)
    {
        return juce::String (what) + " " + juce::String (static_cast<juce::int64> (length)) + " exceeds the limit of "
             + juce::String (static_cast<juce::int64> (limit));
    }

    /** Reads "INFO", the info text, "IDX!", its word, the entry count and the records from the
        source's position, checking each length against the bytes left in the file, then
        against its limit, before it is used.

        Source: read (void*, std::size_t), readUInt16(), readUInt32() (little-endian), each
        throwing when the file ends; requireBytes (count, message, line), throwing unless count
        more bytes lie in the file; and [[noreturn]] fail (const juce::String&, int line). */
    template <typename Source>
    Contents read (Source& in, std::int64_t fileSize)
    {
        Contents contents;
        char tag[4];
        in.read (tag, 4);

        if (std::memcmp (tag, "INFO", 4) != 0)
            in.fail ("Invalid CPT File", __LINE__);

        const auto infoLength = in.readUInt32();
        // The info text must leave room for the index tag, its word and the entry count.
        in.requireBytes (static_cast<std::uint64_t> (infoLength) + 12, "CPT info length exceeds file size", __LINE__);

        if (infoLength > maximumInfoBytes)
            in.fail (overLimit ("CPT info length", infoLength, maximumInfoBytes), __LINE__);

        contents.info.resize (infoLength);
        in.read (contents.info.data(), contents.info.size());
        in.read (tag, 4);

        if (std::memcmp (tag, "IDX!", 4) != 0)
            in.fail ("Invalid CPT File", __LINE__);

        in.readUInt32();
        const auto entryCount = in.readUInt32();
        in.requireBytes (static_cast<std::uint64_t> (entryCount) * minimumRecordSize, "CPT entry count exceeds file size", __LINE__);

        if (entryCount > maximumEntries)
            in.fail (overLimit ("CPT entry count", entryCount, maximumEntries), __LINE__);

        contents.records.reserve (entryCount);
        std::vector<char> nameBytes;

        for (std::uint32_t i = 0; i < entryCount; ++i)
        {
            Record record;
            record.isDirectory = in.readUInt16() == 1;

            const auto nameLength = in.readUInt32();
            in.requireBytes (static_cast<std::uint64_t> (nameLength) + 16, "CPT entry name length exceeds file size", __LINE__);

            if (nameLength > maximumNameBytes)
                in.fail (overLimit ("CPT entry name length", nameLength, maximumNameBytes), __LINE__);

            nameBytes.resize (nameLength);
            in.read (nameBytes.data(), nameBytes.size());
            record.name = decodeName (nameBytes.data(), nameBytes.size());

            record.offset = in.readUInt32();
            record.size = in.readUInt32();
            record.id = in.readUInt32();
            record.parentId = in.readUInt32();

            if (record.size > static_cast<std::uint32_t> (INT_MAX)
                || static_cast<std::int64_t> (record.offset) + static_cast<std::int64_t> (record.size) > fileSize)
                in.fail ("CPT entry data lies outside the file", __LINE__);

            contents.records.push_back (std::move (record));
        }

        return contents;
    }
} // namespace containerIndex

} // namespace korvane::kvl

#pragma once

#include "core/container/ContainerIndex.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace kvl
{

/** The earlier, read-only container of Velotone's libraries and images (version 3.0): an
    info text and an index of files and folders whose bytes lie anywhere in the file.

    The header and the index are read once by the constructor and shared, immutable, between
    copies; every read opens its own stream on the file, so a copy is an independent reader.
    Every length, count and offset is checked against the file's size before it is used: a
    forged or truncated container throws an Exception instead of being trusted. Containers
    whose blocks are scrambled are refused with an Exception.

    Message thread or loader thread; one object from one thread at a time. Never on the
    audio thread (it does file work and allocates).
*/
class CPTFile final
{
public:
    static constexpr int blockSize = 4096;
    static constexpr std::uint32_t magic = 0xF00B02FFu;
    static constexpr std::uint16_t majorVersion = 3;
    static constexpr std::uint16_t minorVersion = 0;
    static constexpr std::uint8_t scrambledMode = 1;
    static constexpr const char* emptyName = "EmptyCPTFile";
    static constexpr const char* extension = ".cpt3";

    // Sane limits, checked after the file's size before anything is built from a length;
    // the framework's reader parses the index the same way.
    static constexpr std::uint32_t maximumNameBytes = korvane::kvl::containerIndex::maximumNameBytes;
    static constexpr std::uint32_t maximumInfoBytes = korvane::kvl::containerIndex::maximumInfoBytes;
    static constexpr std::uint32_t maximumEntries = korvane::kvl::containerIndex::maximumEntries;

    struct Entry
    {
        juce::String name;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool isDirectory = false;
        std::uint32_t id = 0;
        std::uint32_t parentId = 0;
    };

    /** A container made without a file: no entries, named "EmptyCPTFile". */
    CPTFile();

    /** Opens the container and reads its header and index; throws an Exception when the file
        cannot be opened or is not a valid container of this form. */
    explicit CPTFile (const juce::String& path);

    CPTFile (const CPTFile&) = default;
    CPTFile& operator= (const CPTFile&) = default;
    CPTFile (CPTFile&&) noexcept = default;
    CPTFile& operator= (CPTFile&&) noexcept = default;
    ~CPTFile() = default;

    /** The file name without folders and extension, or "EmptyCPTFile". */
    juce::String getLibraryName() const;

    /** Appends a description (version, size, info length), "Encrypted" or "Not Encrypted",
        then every entry name in index order. */
    void listContents (std::vector<juce::String>& out) const;

    /** Writes the entry to <temporary folder>/Velotone/<entry name> and returns that path;
        empty when the entry is absent, is a folder, would lead outside that folder, or could
        not be written completely. */
    juce::String extractToTemp (const juce::String& name) const;

    bool contains (const juce::String& name) const { return findEntry (name) != nullptr; }

    /** Reads a file entry whole. False when there is no such file entry; throws an Exception
        when the entry is larger than maximumBytes (before reading it) or the container's
        bytes cannot be read. */
    bool readEntry (const juce::String& name, juce::MemoryBlock& out,
                    std::uint32_t maximumBytes = std::numeric_limits<std::uint32_t>::max()) const;

    /** The names of the file entries inside folder (direct children), in index order. */
    juce::StringArray listFiles (const juce::String& folder) const;

    const std::vector<Entry>& getEntries() const;
    const juce::String& getInfo() const;
    float getVersion() const;
    const juce::File& getFile() const;

private:
    struct Index;

    const Entry* findEntry (const juce::String& name) const;

    std::shared_ptr<const Index> index;
};

} // namespace kvl

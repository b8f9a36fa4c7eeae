#pragma once

#include "core/container/ContainerDialect.h"

#include "core/container/CPTFileInput.h"
#include "core/container/FileSystemProvider.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace korvane::kvl
{

/** A read-only container of product data files: an info text and an index of files and
    folders (with parent links) whose bytes lie anywhere in the file.

    Every length, count and offset of the file is checked against the file's size before it is
    used, so a forged or truncated container throws an Exception instead of being trusted.
    Containers whose blocks are scrambled are refused with an Exception.

    Not thread-safe: use an object, and each input it opens, from one thread at a time.
*/
class CPTFile : public FileSystemProvider
{
public:
    static constexpr int blockSize = 4096;
    static constexpr std::uint32_t magic = 0xF00B04FFu;
    static constexpr std::uint16_t majorVersion = 5;
    static constexpr std::uint16_t minorVersion = 0;
    static constexpr std::uint8_t scrambledMode = 1;

    struct Entry
    {
        juce::String name;
        std::int64_t offset = 0;
        int size = 0;
        bool isDirectory = false;
        std::uint32_t id = 0;
        std::uint32_t parentId = 0;
    };

    /** Opens the container and reads its header and index; throws an Exception on failure,
        worded and judged by the dialect. The file stays open until the object is destroyed. */
    explicit CPTFile (const juce::String& path, const ContainerDialect& dialect = ContainerDialect::standard());
    ~CPTFile() override;

    CPTFile (const CPTFile&) = delete;
    CPTFile& operator= (const CPTFile&) = delete;

    bool isDirectory (const juce::String& name) override;
    bool exists (const juce::String& name) override;
    void listDirectory (const juce::String& name, std::vector<juce::String>& out) override;
    Input* openInput (const juce::String& name) override;

    /** As openInput, but also null when the container's file no longer exists. */
    Input* openInputIfPresent (const juce::String& name);

    /** Copies the entry to <temporary folder>/<module name>/<name without extension>.korvane
        and returns that file's full path.

        Returns an empty string when the entry or the container is absent, when the name would
        lead outside that folder ("..", absolute paths, drive letters), or when the file could
        not be written completely. A file already there is reused only when its bytes equal
        the entry's; otherwise it is replaced, and only by a completely written copy.
    */
    juce::String extractToFile (const juce::String& name);

    const juce::String& getInfo() const noexcept { return info; }
    float getVersion() const noexcept { return version; }
    std::uint32_t getHeaderWord() const noexcept { return headerWord; }
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

private:
    struct IndexSource; // the shared index parsing's view of this reader

    void open();
    void read (void* destination, std::size_t count);
    std::uint16_t readUInt16();
    std::uint32_t readUInt32();
    void requireBytes (std::uint64_t count, const char* message, int line) const;
    const Entry* findEntry (const juce::String& name) const;

    const ContainerDialect dialect;
    std::uint32_t headerWord = 0;
    std::uint32_t infoLength = 0;
    juce::String info;
    float version = 0.0f;
    juce::String path;
    bool scrambled = false;
    std::uint32_t seed = 0;
    KeyState keyState {};
    std::FILE* handle = nullptr;
    std::vector<Entry> entries;
    std::uint8_t block[blockSize] {};
    std::int64_t blockIndex = -1;
    std::int64_t position = 0;
    juce::File file;
    std::int64_t fileSize = 0;
    int blockLength = 0; // bytes of the block that came from the file
};

} // namespace korvane::kvl

#include "core/files/ValueTreeFile.h"

#include "core/files/WholeFile.h"

#include <cstdint>
#include <exception>

namespace korvane
{

namespace
{

// Far above any real settings file; bounds the memory a forged or runaway stream can take.
constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;
constexpr size_t maxInflatedBytes = 64 * 1024 * 1024;

// JUCE reads nested trees and arrays recursively; a forged file must not exhaust the stack.
constexpr int maxNestingDepth = 256;

constexpr int zlibHeaderBytes = 2;
constexpr int zlibTrailerBytes = 4;

uint32_t adler32 (const uint8_t* data, size_t size) noexcept
{
    constexpr uint32_t modulus = 65521;
    constexpr size_t maxRun = 5552; // the longest run whose sums cannot overflow 32 bits

    uint32_t a = 1, b = 0;

    while (size > 0)
    {
        const auto run = size < maxRun ? size : maxRun;
        size -= run;

        for (size_t i = 0; i < run; ++i)
        {
            a += data[i];
            b += a;
        }

        data += run;
        a %= modulus;
        b %= modulus;
    }

    return (b << 16) | a;
}

/** Walks JUCE's binary value-tree form without building anything, so that data whose counts
    or lengths do not fit the bytes present is rejected before juce::ValueTree::readFromData
    would loop over or allocate for them. Accepts only data that is exactly one tree. */
class TreeStreamChecker
{
public:
    TreeStreamChecker (const uint8_t* d, size_t n) noexcept : data (d), size (n) {}

    bool isExactlyOneTree() noexcept
    {
        return readTree (0) && pos == size;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    size_t remaining() const noexcept { return size - pos; }

    bool skip (size_t n) noexcept
    {
        if (n > remaining())
            return false;

        pos += n;
        return true;
    }

    bool readNonEmptyString() noexcept
    {
        const auto start = pos;

        while (pos < size)
            if (data[pos++] == 0)
                return pos - start > 1;

        return false;
    }

    // Mirrors juce::InputStream::readCompressedInt.
    bool readCompressedInt (int& result) noexcept
    {
        if (remaining() < 1)
            return false;

        const auto sizeByte = data[pos++];
        const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);

        if (numBytes > 4 || numBytes > remaining())
            return false;

        uint32_t value = 0;

        for (size_t i = 0; i < numBytes; ++i)
            value |= static_cast<uint32_t> (data[pos + i]) << (8 * i);

        pos += numBytes;

        if (value > 0x7fffffffu)
            return false;

        result = (sizeByte & 0x80) != 0 ? -static_cast<int> (value) : static_cast<int> (value);
        return true;
    }

    // A count of items that each take at least one byte cannot exceed the bytes left.
    bool readCount (int& count) noexcept
    {
        return readCompressedInt (count) && count >= 0 && static_cast<size_t> (count) <= remaining();
    }

    bool readTree (int depth) noexcept
    {
        if (depth > maxNestingDepth || ! readNonEmptyString())
            return false;

        int numProperties = 0;

        if (! readCount (numProperties))
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (! readNonEmptyString() || ! readVar (depth + 1))
                return false;

        int numChildren = 0;

        if (! readCount (numChildren))
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (! readTree (depth + 1))
                return false;

        return true;
    }

    // Mirrors juce::var::readFromStream: a length, a type marker, then the payload.
    bool readVar (int depth) noexcept
    {
        if (depth > maxNestingDepth)
            return false;

        int numBytes = 0;

        if (! readCompressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
            return true;

        if (remaining() < 1)
            return false;

        const auto marker = data[pos++];
        const auto payload = static_cast<size_t> (numBytes) - 1;

        switch (marker)
        {
            case 1:  return skip (4);           // int
            case 2:
            case 3:  return true;               // bool true / false
            case 4:                             // double
            case 6:  return skip (8);           // int64
            case 7:                             // array
            {
                int numElements = 0;

                if (! readCount (numElements))
                    return false;

                for (int i = 0; i < numElements; ++i)
                    if (! readVar (depth + 1))
                        return false;

                return true;
            }
            default: return skip (payload);     // string, binary, and markers the reader skips
        }
    }
};

uint32_t readBigEndian32 (const uint8_t* p) noexcept
{
    return (static_cast<uint32_t> (p[0]) << 24) | (static_cast<uint32_t> (p[1]) << 16)
         | (static_cast<uint32_t> (p[2]) << 8) | static_cast<uint32_t> (p[3]);
}

// JUCE's decompressor stops quietly on corrupt or truncated input, so completeness is checked
// here: the inflated bytes must match the Adler-32 the file ends with.
bool inflateVerified (const juce::MemoryBlock& compressed, juce::MemoryOutputStream& inflated)
{
    juce::MemoryInputStream source (compressed, false);
    juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);

    juce::HeapBlock<char> chunk (32768);

    for (;;)
    {
        const auto n = inflater.read (chunk.get(), 32768);

        if (n <= 0)
            break;

        if (inflated.getDataSize() + static_cast<size_t> (n) > maxInflatedBytes)
            return false;

        inflated.write (chunk.get(), static_cast<size_t> (n));
    }

    const auto* bytes = static_cast<const uint8_t*> (compressed.getData());
    const auto expected = readBigEndian32 (bytes + compressed.getSize() - zlibTrailerBytes);

    return adler32 (static_cast<const uint8_t*> (inflated.getData()), inflated.getDataSize()) == expected;
}

} // namespace

bool saveValueTreeToFile (const juce::ValueTree& tree, const juce::File& file)
{
    juce::MemoryOutputStream compressed;

    {
        // Default level and a 15-bit window with the zlib wrapper: header 0x78 0x9C.
        juce::GZIPCompressorOutputStream compressor (compressed, -1);
        tree.writeToStream (compressor);
        compressor.flush();
    }

    return writeFileAtomically (file, compressed.getData(), compressed.getDataSize());
}

juce::ValueTree loadValueTreeFromFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return {};

    try
    {
        juce::MemoryBlock compressed;

        if (! readWholeFile (file, compressed, maxFileBytes)
            || compressed.getSize() < static_cast<size_t> (zlibHeaderBytes + zlibTrailerBytes))
            return {};

        juce::MemoryOutputStream inflated;

        if (! inflateVerified (compressed, inflated))
            return {};

        const auto* bytes = static_cast<const uint8_t*> (inflated.getData());

        if (! TreeStreamChecker (bytes, inflated.getDataSize()).isExactlyOneTree())
            return {};

        auto tree = juce::ValueTree::readFromData (inflated.getData(), inflated.getDataSize());
        return tree.isValid() ? tree : juce::ValueTree();
    }
    catch (const std::exception&)
    {
        return {};
    }
}

} // namespace korvane

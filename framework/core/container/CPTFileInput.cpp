#include "core/container/CPTFileInput.h"

#include "core/container/Exception.h"
#include "core/container/StdioFile.h"

#include <algorithm>
#include <cstring>

namespace korvane::kvl
{
namespace
{
    constexpr int blockSize = 4096;
    constexpr const char* unitName = "kvlCPTFileInput";
}

CPTFileInput::CPTFileInput (const juce::String& path, std::int64_t offset, std::uint32_t size,
                            const KeyState& keys, bool isScrambled)
    : containerPath (path),
      entryOffset (offset),
      entrySize (size),
      keyState (keys),
      scrambled (isScrambled)
{
    handle = detail::openForReading (containerPath);

    if (handle == nullptr)
        throw Exception ("Couldn't open file", unitName, __LINE__, errorCodes::cannotOpen);

    const auto fileSize = detail::sizeOf (handle);

    if (entryOffset < 0 || fileSize < 0 || entryOffset + static_cast<std::int64_t> (entrySize) > fileSize)
    {
        std::fclose (handle);
        handle = nullptr;
        throw Exception ("CPT entry data lies outside the file", unitName, __LINE__, errorCodes::badFormat);
    }
}

CPTFileInput::~CPTFileInput()
{
    if (handle != nullptr)
        std::fclose (handle);
}

void CPTFileInput::loadBlock (std::int64_t index)
{
    if (index == blockIndex)
        return;

    // The descrambling routine is not available: refuse rather than hand out scrambled bytes.
    if (scrambled)
        throw Exception ("Scrambled CPT blocks are not supported", unitName, __LINE__, errorCodes::badFormat);

    blockIndex = -1;

    if (const int error = detail::seekTo (handle, entryOffset + index * blockSize); error != 0)
        throw Exception ("Couldn't seek to offset in CPT2 archive", unitName, __LINE__, error);

    const auto got = std::fread (block, 1, blockSize, handle);
    std::memset (block + got, 0, blockSize - got);
    blockLength = static_cast<int> (got);
    blockIndex = index;
}

int CPTFileInput::read (void* destination, int count)
{
    if (count <= 0 || position >= entrySize)
        return 0;

    const auto wanted = std::min (static_cast<std::uint32_t> (count), entrySize - position);
    auto* out = static_cast<std::uint8_t*> (destination);
    std::uint32_t copied = 0;

    while (copied < wanted)
    {
        loadBlock (position / blockSize);

        const auto inBlock = static_cast<int> (position % blockSize);

        // The file shrank since the input was opened.
        if (inBlock >= blockLength)
            throw Exception ("Unexpected end of data in CPT2 archive", unitName, __LINE__, errorCodes::badFormat);

        const auto take = std::min (wanted - copied, static_cast<std::uint32_t> (blockLength - inBlock));
        std::memcpy (out + copied, block + inBlock, take);
        copied += take;
        position += take;
    }

    return static_cast<int> (copied);
}

int CPTFileInput::readLine (char* destination, int maximumLength)
{
    if (destination == nullptr || maximumLength < 1)
        return 0;

    int copied = 0;

    // One byte is kept for the terminator, so nothing taken from the input is dropped.
    while (copied < maximumLength - 1 && ! isExhausted())
    {
        char c = 0;
        read (&c, 1);
        destination[copied++] = c;

        if (c == '\n')
            break;
    }

    destination[copied] = 0;
    return copied;
}

int CPTFileInput::write (const void*, int)
{
    throw Exception ("Unimplemented", unitName, __LINE__, errorCodes::badFormat);
}

void CPTFileInput::seek (int offset, int mode)
{
    std::int64_t target = 0;

    switch (mode)
    {
        case 0: target = offset; break;
        case 1: target = static_cast<std::int64_t> (position) + offset; break;
        case 2: target = static_cast<std::int64_t> (entrySize) - offset; break;
        default: return;
    }

    position = static_cast<std::uint32_t> (std::clamp<std::int64_t> (target, 0, entrySize));
}

void CPTFileInput::close()
{
    if (handle != nullptr)
        std::fclose (handle);

    handle = nullptr;
    blockIndex = -1;
    position = 0;
}
} // namespace korvane::kvl

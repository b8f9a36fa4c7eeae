#pragma once

#include <cstdint>

namespace korvane::kvl
{

/** A read-only byte input. The big-endian and single-byte readers are built on read(). */
class Input
{
public:
    virtual ~Input() = default;

    /** Copies up to count bytes; returns how many were copied (0 at the end). */
    virtual int read (void* destination, int count) = 0;

    /** Copies bytes up to and including a line feed, up to the end, or until only the
        terminator fits in maximumLength; the copied text is always 0-terminated.
        Returns the number of bytes taken from the input. */
    virtual int readLine (char* destination, int maximumLength) = 0;

    /** These throw an Exception when the input ends before the value is complete. */
    virtual std::uint16_t readUInt16BE();
    virtual std::uint32_t readUInt32BE();
    virtual std::uint8_t readByte();

    /** Inputs cannot be written: throws. */
    virtual int write (const void* source, int count) = 0;

    /** mode 0: from the start, 1: from the current position, 2: back from the end. */
    virtual void seek (int offset, int mode) = 0;

    virtual std::uint32_t getPosition() const = 0;
    virtual bool isExhausted() const = 0;
    virtual void close() = 0;
    virtual std::uint32_t getSize() const = 0;

private:
    void readExactly (std::uint8_t* destination, int count);
};

} // namespace korvane::kvl

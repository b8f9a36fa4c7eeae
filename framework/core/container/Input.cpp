#include "core/container/Input.h"

#include "core/container/Exception.h"

namespace korvane::kvl
{
void Input::readExactly (std::uint8_t* destination, int count)
{
    // A short value would otherwise hand the caller whatever the buffer held before.
    if (read (destination, count) != count)
        throw Exception ("Unexpected end of input", "kvlInput", __LINE__, errorCodes::badFormat);
}

std::uint16_t Input::readUInt16BE()
{
    std::uint8_t b[2];
    readExactly (b, 2);
    return static_cast<std::uint16_t> ((b[0] << 8) | b[1]);
}

std::uint32_t Input::readUInt32BE()
{
    std::uint8_t b[4];
    readExactly (b, 4);
    return (static_cast<std::uint32_t> (b[0]) << 24) | (static_cast<std::uint32_t> (b[1]) << 16)
         | (static_cast<std::uint32_t> (b[2]) << 8) | static_cast<std::uint32_t> (b[3]);
}

std::uint8_t Input::readByte()
{
    std::uint8_t b = 0;
    readExactly (&b, 1);
    return b;
}
} // namespace korvane::kvl

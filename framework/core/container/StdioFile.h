#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace korvane::kvl::detail
{

// C stdio with 64-bit offsets on every platform the products build for.

inline std::FILE* openForReading (const juce::String& path)
{
   #if JUCE_WINDOWS
    return ::_wfopen (path.toWideCharPointer(), L"rb");
   #else
    return std::fopen (path.toRawUTF8(), "rb");
   #endif
}

/** 0 on success, else a non-zero error result (errno when it has one). */
inline int seekTo (std::FILE* handle, std::int64_t offset)
{
    if (handle == nullptr)
        return 1;

   #if JUCE_WINDOWS
    const int result = ::_fseeki64 (handle, offset, SEEK_SET);
   #else
    const int result = ::fseeko (handle, static_cast<off_t> (offset), SEEK_SET);
   #endif

    if (result == 0)
        return 0;

    return errno != 0 ? errno : result;
}

/** The file's length in bytes, or -1 when it cannot be told. */
inline std::int64_t sizeOf (std::FILE* handle)
{
   #if JUCE_WINDOWS
    if (::_fseeki64 (handle, 0, SEEK_END) != 0)
        return -1;
    return ::_ftelli64 (handle);
   #else
    if (::fseeko (handle, 0, SEEK_END) != 0)
        return -1;
    return static_cast<std::int64_t> (::ftello (handle));
   #endif
}

} // namespace korvane::kvl::detail

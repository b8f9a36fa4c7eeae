#pragma once

#include "container-writer/ContainerWriter.h"
#include "core/container/CPTFile.h"
#include "core/container/Exception.h"
#include "core/platform/ShellFolders.h"
#include "support/ScopedDataRoot.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace korvane::kvl::test
{

using Bytes = std::vector<std::uint8_t>;

inline Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline Bytes build (const ContainerWriter& writer)
{
    juce::MemoryBlock block;
    const auto result = writer.build (block);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    return toBytes (block);
}

/** Bytes 0, 1, 2 ... 255, 0, 1 ... shifted by seed, so that a misplaced block shows. */
inline juce::MemoryBlock pattern (std::size_t size, unsigned seed = 0)
{
    juce::MemoryBlock block (size);
    auto* p = static_cast<std::uint8_t*> (block.getData());
    for (std::size_t i = 0; i < size; ++i)
        p[i] = static_cast<std::uint8_t> ((i * 7 + seed + (i >> 8)) & 0xff);
    return block;
}

inline void putU32 (Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + (std::size_t) i] = static_cast<std::uint8_t> (value >> (8 * i));
}

inline std::uint32_t getU32 (const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[offset + (std::size_t) i];
    return value;
}

inline void putU16 (Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t> (value & 0xff);
    bytes[offset + 1] = static_cast<std::uint8_t> (value >> 8);
}

inline void writeFile (const juce::File& file, const Bytes& bytes)
{
    // replaceWithData deletes the file when given no bytes.
    if (bytes.empty())
        ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
    else
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

inline Bytes readAll (Input& input)
{
    Bytes out (input.getSize());
    const int n = input.read (out.data(), (int) out.size());
    EXPECT_EQ ((std::size_t) n, out.size());
    return out;
}

/** Runs f and returns the Exception it throws; fails the test when it throws none. */
template <typename Function>
Exception expectKvlException (Function&& f)
{
    try
    {
        f();
    }
    catch (const Exception& e)
    {
        return e;
    }

    ADD_FAILURE() << "no korvane::kvl::Exception thrown";
    return Exception ("", "", 0, 0);
}

/** A working folder for container files, which is also the data root, so that extraction
    (below the data root's temporary folder) stays inside the test's own space. */
class ContainerTest : public ::testing::Test
{
protected:
    juce::File containerFile (const juce::String& name = "data.cpt5") const { return root.getChildFile (name); }

    /** Where extractToFile puts its copies. */
    juce::File extractionFolder() const
    {
        return tempFolder.getChildFile (juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                            .getFileNameWithoutExtension());
    }

    korvane::test::ScopedDataRoot dataRoot;
    const juce::File root = dataRoot.root();
    const juce::File tempFolder = ShellFolders::getTemporaryFolder();
};

} // namespace korvane::kvl::test

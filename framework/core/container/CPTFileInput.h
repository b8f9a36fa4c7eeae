#pragma once

#include "core/container/Input.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace korvane::kvl
{

/** The descrambling key state of a container: four 32-bit words. */
using KeyState = std::array<std::uint32_t, 4>;

/** A byte stream over one entry of a container, with its own file handle and block cache,
    so that several inputs and the container never disturb each other's positions. */
class CPTFileInput : public Input
{
public:
    /** Opens its own handle on the container; throws when it cannot, or when the entry's
        bytes do not lie inside the file. */
    CPTFileInput (const juce::String& containerPath, std::int64_t entryOffset, std::uint32_t entrySize,
                  const KeyState& keyState, bool scrambled);
    ~CPTFileInput() override;

    CPTFileInput (const CPTFileInput&) = delete;
    CPTFileInput& operator= (const CPTFileInput&) = delete;

    int read (void* destination, int count) override;
    int readLine (char* destination, int maximumLength) override;
    int write (const void* source, int count) override;

    /** The position stays within 0 ... size: a seek beyond either end stops there. */
    void seek (int offset, int mode) override;

    std::uint32_t getPosition() const override { return position; }
    bool isExhausted() const override { return position >= entrySize; }
    void close() override;
    std::uint32_t getSize() const override { return entrySize; }

private:
    void loadBlock (std::int64_t index);

    juce::String containerPath;
    std::int64_t entryOffset = 0;
    std::uint32_t entrySize = 0;
    KeyState keyState {};
    std::uint32_t position = 0;
    std::FILE* handle = nullptr;
    std::uint8_t block[4096] {};
    std::int64_t blockIndex = -1;
    int blockLength = 0; // bytes of the block that came from the file
    bool scrambled = false;
};

} // namespace korvane::kvl

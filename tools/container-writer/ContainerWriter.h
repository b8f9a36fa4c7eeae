#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace korvane::kvl
{

/** Builds a plain (unscrambled) version 5 container that CPTFile reads: the header block,
    the info text, the index and then each file's bytes, back to back in the order added.

    Entries live in a tree of ids: top-level entries have the parent rootId, every added
    entry gets the next id from 1 on. Names are stored as given (UTF-8).
*/
class ContainerWriter
{
public:
    static constexpr std::uint32_t rootId = 0;

    void setInfo (const juce::String& text) { info = text; }

    std::uint32_t addFolder (const juce::String& name, std::uint32_t parentId = rootId);
    std::uint32_t addFile (const juce::String& name, const juce::MemoryBlock& data, std::uint32_t parentId = rootId);

    /** Adds everything below folder, sorted by path: each sub-folder as a folder entry and each
        file as a file entry, both named by their path relative to folder with "/" separators
        ("Knobs", "Knobs/knob-white.png"), each with its containing folder as parent. */
    juce::Result addFolderContents (const juce::File& folder);

    /** The whole container; fails when it would not fit the format's 32-bit offsets. */
    juce::Result build (juce::MemoryBlock& out) const;

    /** Builds the container and writes it to file, replacing the file only when complete. */
    juce::Result writeTo (const juce::File& file) const;

private:
    struct Item
    {
        juce::String name;
        bool isDirectory = false;
        juce::MemoryBlock data;
        std::uint32_t id = 0;
        std::uint32_t parentId = rootId;
    };

    juce::String info;
    std::vector<Item> items;
};

} // namespace korvane::kvl

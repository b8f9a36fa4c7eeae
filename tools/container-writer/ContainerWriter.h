#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace korvane::kvl
{

/** Builds a plain (unscrambled) container: the header block, the info text, the index and
    then each file's bytes, back to back in the order added. Both forms share this layout and
    differ in their magic word and version: the later form (version 5.0, read by CPTFile) and
    the earlier one (version 3.0, Velotone's libraries).

    Entries live in a tree of ids: top-level entries have the parent rootId, every added
    entry gets the next id from 1 on. Names are stored as given (UTF-8).
*/
class ContainerWriter
{
public:
    static constexpr std::uint32_t rootId = 0;

    struct Form
    {
        std::uint32_t magic;
        std::uint16_t majorVersion;
        std::uint16_t minorVersion;
    };

    static constexpr Form laterForm { 0xF00B04FFu, 5, 0 };
    static constexpr Form earlierForm { 0xF00B02FFu, 3, 0 };

    explicit ContainerWriter (Form containerForm = laterForm) : form (containerForm) {}

    void setInfo (const juce::String& text) { info = text; }

    /** Pads the container with zeros to a whole number of 4096-byte blocks, for readers that
        take a block that ends early as damage (Tarnex's). */
    void setWholeBlocks (bool pad) { wholeBlocks = pad; }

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

    Form form;
    juce::String info;
    bool wholeBlocks = false;
    std::vector<Item> items;
};

} // namespace korvane::kvl

#pragma once

#include "dunmoor/widgets/ImageLoader.h"

#include "container-writer/ContainerWriter.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <map>

namespace korvane::test
{

/** A vertical strip of frames, each filled with the colour, as PNG bytes. */
inline juce::MemoryBlock makeStrip (int frameWidth, int frameHeight, int frames, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics (image).fillAll (colour);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** Writes a product data container at Dunmoor's data folder (inside the test's data root) and
    removes it again. */
class ScopedContainer
{
public:
    ScopedContainer() = default;
    ~ScopedContainer() { if (! released) Dunmoor::getDataContainerFile().deleteFile(); }

    void add (const juce::String& name, const juce::MemoryBlock& bytes) { entries.emplace_back (name, bytes); }

    /** Writes the container; the modification time, when given, tells it from an earlier file
        written within the same second. */
    void write (juce::Time modified = {})
    {
        korvane::kvl::ContainerWriter writer;
        std::map<juce::String, std::uint32_t> folders;

        for (const auto& [name, bytes] : entries)
        {
            const auto folderName = name.upToLastOccurrenceOf ("/", false, false);
            auto parent = korvane::kvl::ContainerWriter::rootId;

            if (folderName.isNotEmpty())
            {
                if (folders.count (folderName) == 0)
                    folders[folderName] = writer.addFolder (folderName);
                parent = folders[folderName];
            }

            writer.addFile (name, bytes, parent);
        }

        const auto file = Dunmoor::getDataContainerFile();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (writer.writeTo (file).wasOk());

        if (modified != juce::Time())
            file.setLastModificationTime (modified);
    }

    /** Leaves the file for the next container to replace. */
    void release() { released = true; }

private:
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
    bool released = false;
};

} // namespace korvane::test

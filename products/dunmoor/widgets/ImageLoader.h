#pragma once

#include "core/container/CPTFile.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace Dunmoor
{

/** The product data container: <common application data>/Korvane/Dunmoor/data.cpt5. */
juce::File getDataContainerFile();

/** Reads the editor's images by relative name ("Backgrounds/background-main.png") from the
    product data container.

    A container that is missing, a directory, empty, of another kind or corrupt makes the
    loader unavailable: every image is then null, and no error leaves the loader. When the
    container file is replaced while a loader is open, the next image comes from the new
    file. Images are decoded from the entry's bytes and never go into JUCE's image cache.

    Message thread (or any one thread at a time); never call it from paint(). */
class ImageLoader
{
public:
    explicit ImageLoader (juce::File containerFile);
    ~ImageLoader();

    ImageLoader (const ImageLoader&) = delete;
    ImageLoader& operator= (const ImageLoader&) = delete;

    /** The image of that entry; a null image when it cannot be had. */
    juce::Image getImage (const juce::String& relativeName);

    bool isUnavailable() const noexcept { return unavailable; }

private:
    struct Stamp
    {
        juce::int64 size = -1;
        juce::int64 modified = 0;
        bool operator== (const Stamp& o) const noexcept { return size == o.size && modified == o.modified; }
    };

    static Stamp stampOf (const juce::File& f);
    void open();

    bool unavailable = false;
    std::unique_ptr<korvane::kvl::CPTFile> container;
    juce::File file;
    Stamp openedStamp;
};

/** One image from the product data container: opens it, reads the entry and closes it again.
    Components call it once per image, at construction. */
juce::Image loadImage (const juce::String& relativeName);

} // namespace Dunmoor

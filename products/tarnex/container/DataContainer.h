#pragma once

#include "core/container/CPTFile.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace Tarnex
{

/** The editor's images: entries of Tarnex's read-only data container, decoded through JUCE's
    image cache.

    Message thread only (the reader keeps one block cache and file position). The container is
    opened on the first request, never at library load, and only once: a container that is
    missing or damaged stays failed, and every image is then a null image. An entry that
    cannot be extracted gives a null image too; nothing is thrown to the caller.
*/
class KV_DataContainer final
{
public:
    /** containerFile: the data container; imageFolder: where images are read as plain files
        when useContainer is off. */
    explicit KV_DataContainer (juce::File containerFile, juce::File imageFolder = {});
    ~KV_DataContainer();

    /** The process-wide holder at Tarnex's data paths, built on first use. */
    static KV_DataContainer& getInstance();

    /** The image of this entry name, or a null image. */
    juce::Image getImage (const juce::String& name);

    /** True once opening the container has failed (opens it first when not yet tried). */
    bool hasFailed();

    /** Images from the container (true) or from the image folder (false). */
    bool useContainer = true;

private:
    void openOnce();

    juce::File containerFile;
    juce::File imageFolder;
    bool opened = false;
    bool failed = false;
    std::unique_ptr<korvane::kvl::CPTFile> container;

    JUCE_DECLARE_NON_COPYABLE (KV_DataContainer)
};

} // namespace Tarnex

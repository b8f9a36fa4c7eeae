/*
 * Fetches widget pictures from the data container or the image folder and cuts frames out of
 * vertical strips. Failures come back as null images, so callers test isValid().
 */
#include "tarnex/widgets/WidgetImages.h"

#include "tarnex/container/DataContainer.h"
#include "tarnex/processor/DataPaths.h"

namespace Tarnex
{

juce::Image loadWidgetImage (const juce::String& entryName)
{
    return KV_DataContainer::getInstance().getImage (entryName);
}

juce::Image loadFolderImage (const juce::String& relativePath)
{
    // The folder is looked up on every use: tests and installs may move the data root.
    const auto folder = Paths::imageFolder();
    const auto file = folder.getChildFile (relativePath);
    // The child test refuses absolute paths and ".." paths that lead out of the folder.
    return file.isAChildOf (folder) && file.existsAsFile() ? juce::ImageCache::getFromFile (file) : juce::Image();
}

juce::Image stripFrame (const juce::Image& strip, int index, int count)
{
    if (! strip.isValid() || count <= 0 || index < 0 || index >= count)
        return {};

    // Integer division: 100 rows in 3 frames give 33 each, and the last row is unused.
    const auto frameHeight = strip.getHeight() / count;

    if (frameHeight <= 0)
        return {};

    return strip.getClippedImage ({ 0, index * frameHeight, strip.getWidth(), frameHeight });
}

} // namespace Tarnex

#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the widgets get their pictures. Message thread. */
namespace Tarnex
{

/** The image of a data-container entry (KV_DataContainer's process-wide holder); a null image
    when the container or the entry is missing. */
juce::Image loadWidgetImage (const juce::String& entryName);

/** An image file below the product image folder; a null image when it is missing. */
juce::Image loadFolderImage (const juce::String& relativePath);

/** Frame `index` of a strip of `count` frames stacked vertically (sharing the strip's pixels);
    a null image for a null strip or an index outside the strip. */
juce::Image stripFrame (const juce::Image& strip, int index, int count);

} // namespace Tarnex

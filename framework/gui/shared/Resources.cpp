/*
 * Turns a product's embedded bytes into drawables and images. Both loaders go through find, so a
 * missing lookup, name or resource ends alike in an empty result.
 */
#include "gui/shared/Resources.h"

namespace korvane::gui
{
namespace
{
Resource find (const ResourceLookup& lookup, const char* resourceName)
{
    if (! lookup || resourceName == nullptr)
        return {};

    return lookup (resourceName);
}
} // namespace

std::unique_ptr<juce::Drawable> loadDrawable (const ResourceLookup& lookup, const char* resourceName)
{
    const auto resource = find (lookup, resourceName);

    if (resource.isEmpty())
        return nullptr;

    auto svg = juce::parseXML (juce::String::fromUTF8 (resource.data, resource.size));

    if (svg == nullptr || ! svg->hasTagName ("svg"))
        return nullptr;

    return juce::Drawable::createFromSVG (*svg);
}

juce::Image loadImage (const ResourceLookup& lookup, const char* resourceName)
{
    const auto resource = find (lookup, resourceName);

    if (resource.isEmpty())
        return {};

    // The cache identifies an image by the address of its data, so repeated calls for the same
    // bytes can share one decoded image.
    return juce::ImageCache::getFromMemory (resource.data, resource.size);
}

} // namespace korvane::gui

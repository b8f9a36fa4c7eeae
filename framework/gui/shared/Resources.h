#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{

/** The bytes of one embedded resource; empty when the product has none of that name. */
struct Resource
{
    const char* data = nullptr;
    int size = 0;

    bool isEmpty() const noexcept { return data == nullptr || size <= 0; }
};

/** How framework components find their icons and logos: each product supplies a lookup by
    resource name ("tempo_svg", "KV-grey.png" becomes "KVgrey_png"). Message thread. */
using ResourceLookup = std::function<Resource (const char* resourceName)>;

/** The named SVG as a drawable, or null when the lookup is empty or has no such resource, or
    its bytes are not an SVG document. */
std::unique_ptr<juce::Drawable> loadDrawable (const ResourceLookup& lookup, const char* resourceName);

/** The named image (PNG, JPEG), or an invalid image when it is missing or does not decode. */
juce::Image loadImage (const ResourceLookup& lookup, const char* resourceName);

} // namespace korvane::gui

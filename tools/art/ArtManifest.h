#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace korvane::art
{

/** One image of the product data: its entry name, how many frames it stacks top to bottom,
    the size of one frame, and the recipe (with its options) that draws it. */
struct ArtEntry
{
    juce::String name;
    int frames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    juce::String recipe;
    std::map<juce::String, juce::String> options;

    juce::String option (const juce::String& key, const juce::String& fallback = {}) const;
    float number (const juce::String& key, float fallback) const;
    int imageHeight() const noexcept { return frames * frameHeight; }
};

/** The list of every image, read from the manifest text:

        # comment
        @product dunmoor
        Knobs/knob-blue.png | 127 | 96 x 152 | knob | cap=blue; radius=31

    Fields are separated by "|"; options are "key=value" pairs separated by ";". Names must be
    unique relative paths ending in ".png"; frames and sizes must be positive. The "@product"
    line, once at most, names whose look (palette, panels) the images take.

    A plain value: parse it once, then read it from any thread. */
class ArtManifest
{
public:
    static juce::Result parse (const juce::String& text, ArtManifest& out);
    static juce::Result load (const juce::File& file, ArtManifest& out);

    const juce::String& product() const noexcept { return productName; }
    const std::vector<ArtEntry>& entries() const noexcept { return items; }
    const ArtEntry* find (const juce::String& name) const;

private:
    juce::String productName;
    std::vector<ArtEntry> items;
};

} // namespace korvane::art

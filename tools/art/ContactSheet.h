#pragma once

#include "art/ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvane::art
{

/** One review sheet of every image: the first, middle and last frame of each, scaled to a
    common row height, named underneath, on the panel colour. */
juce::Image makeContactSheet (const std::vector<std::pair<const ArtEntry*, juce::Image>>& images);

} // namespace korvane::art

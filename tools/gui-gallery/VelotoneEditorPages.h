#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Writes a component's picture to a PNG; true when written. */
using SaveVelotonePage = std::function<bool (juce::Component&, const juce::File&)>;

/** Velotone's editor at its default size for a 1920-pixel screen ("velotone-editor.png",
    1152 x 360) with the factory library and the built images installed into a temporary data
    folder and a two-layer patch chosen, with its patch menu open ("velotone-editor-menu.png"),
    the same at the smallest and largest sizes
    ("velotone-editor-smallest.png", "velotone-editor-largest.png"), and the editor without its
    image container ("velotone-support.png"). Returns the number of failures. */
int renderVelotoneEditorPages (const juce::File& folder, const SaveVelotonePage& save);

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Writes a component's picture to a PNG; true when written. */
using SavePage = std::function<bool (juce::Component&, const juce::File&)>;

/** The Dunmoor editor as first opened ("dunmoor-editor.png", extended view, 1300 x 698), in
    the normal view ("dunmoor-editor-normal.png", 1300 x 586) and its settings dialogue
    ("dunmoor-editor-settings.png"), with the built images and factory patches installed into a
    temporary data folder. Returns the number of failures. */
int renderDunmoorEditorPages (const juce::File& folder, const SavePage& save);

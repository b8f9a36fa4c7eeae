#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tarnex's editor at first open ("tarnex-editor.png"), collapsed ("tarnex-editor-collapsed.png")
    and showing the sequencer ("tarnex-editor-sequencer.png"), with its built images. Returns
    the number of failures. */
int renderTarnexEditorPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save);

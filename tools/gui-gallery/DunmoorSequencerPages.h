#pragma once

#include "DunmoorEditorPages.h"

/** The Dunmoor editor in its sequencer view with a pattern ("dunmoor-editor-sequencer.png"),
    and the sequencer view alone at its design size in both step views
    ("dunmoor-sequencer-notes.png", "dunmoor-sequencer-macros.png"). Returns the number of
    failures. */
int renderDunmoorSequencerPages (const juce::File& folder, const SavePage& save);

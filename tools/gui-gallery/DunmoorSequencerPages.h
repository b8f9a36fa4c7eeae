#pragma once

#include "DunmoorEditorPages.h"

/** The Dunmoor editor in its sequencer view with a pattern ("dunmoor-editor-sequencer.png"),
    and the sequencer view alone at its design size: both step views, the arpeggiator and the
    locked sequencer ("dunmoor-sequencer-notes.png", "-macros.png", "-arpeggiator.png",
    "-locked.png"). Returns the number of failures. */
int renderDunmoorSequencerPages (const juce::File& folder, const SavePage& save);

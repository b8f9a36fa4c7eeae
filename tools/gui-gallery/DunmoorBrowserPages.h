#pragma once

#include "DunmoorEditorPages.h"

/** The Dunmoor editor with its patch browser open over the factory patches, one of them
    selected ("dunmoor-browser.png"), and with the program-change slots shown
    ("dunmoor-browser-slots.png"). Returns the number of failures. */
int renderDunmoorBrowserPages (const juce::File& folder, const SavePage& save);

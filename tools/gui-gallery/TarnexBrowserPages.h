#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tarnex's patch browser over the factory set, as the editor shows it: browsing with all six
    columns ("tarnex-browser.png"), saving ("tarnex-browser-save.png"), the folder list
    ("tarnex-browser-directories.png") and a question over it ("tarnex-browser-alert.png").
    Each page is checked as well: every visible control inside its panel, none overlapping
    another, every icon found. Returns the number of failures. */
int renderTarnexBrowserPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save);

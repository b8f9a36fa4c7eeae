#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One picture per Dunmoor widget kind, in each of its states ("dunmoor-widget-<kind>.png"),
    drawn with the built images installed into a temporary data folder; the knob page also at
    the editor's scales 0.5, 0.75 and 1. Returns the number of failures. */
int renderDunmoorWidgetPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save);

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Tarnex's alert boxes over a stand-in editor ("tarnex-alerts.png"): a warning, a question
    with three answers, a rename with its text field, a progress alert with its job running,
    and one alert at each end of the browser's font scale. Returns the number of failures. */
int renderTarnexAlertPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save);

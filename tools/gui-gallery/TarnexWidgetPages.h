#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Every Tarnex widget kind in each of its states on one sheet ("tarnex-widgets.png"), drawn
    with Tarnex's built images installed into a temporary data folder. Returns the number of
    failures. Tarnex's forms only: this unit includes no core-family header. */
int renderTarnexWidgetPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save);

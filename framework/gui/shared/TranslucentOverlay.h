#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

/** Dims what lies below it: its bounds filled as a rounded rectangle of black at `opacity`.
    It takes the clicks that land on it, so the dimmed controls cannot be used. Message thread. */
class TranslucentOverlay : public juce::Component
{
public:
    explicit TranslucentOverlay (float opacity = 0.4f, float cornerSize = 33.0f);

    float opacity;
    float cornerSize;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TranslucentOverlay)
};

} // namespace korvane::gui

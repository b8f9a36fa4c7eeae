#pragma once

#include "gui/browser/GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

/** The strip of buttons under the patch library: previous, next, init patch, random and
    close. The browser wires the clicks. Message thread. */
class BottomBar : public GUI_Base,
                  public juce::Component
{
public:
    BottomBar();

    juce::TextButton prevButton { "Prev" }, nextButton { "Next" }, initButton { "Init Patch" },
                     randomButton { "Random" }, closeButton { "Close" };

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBar)
};

} // namespace korvane::upb

#pragma once

#include "gui/browser/GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

/** An empty panel that holds a place in the browser: paints the browser's ground, takes no
    clicks. The macro knobs, the save menu and the folder menu take these places. */
class StandInPanel : public GUI_Base,
                     public juce::Component
{
public:
    StandInPanel() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }
};

} // namespace korvane::upb

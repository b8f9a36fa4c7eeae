#pragma once

#include "gui/browser/GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::upb
{

/** A heading: the label's text with a line under the left 80 % of it. Message thread. */
class UnderlinedLabel : public juce::Label
{
public:
    UnderlinedLabel() : juce::Label ({}, {}) {}

    void paint (juce::Graphics&) override;
};

/** A value label drawn on a bar as wide as its text; it can fit its text over several lines,
    hide the text and report the mouse entering and leaving. Message thread. */
class InfoLabel : public GUI_Base,
                  public juce::Label
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    InfoLabel() : juce::Label ({}, {}) {}

    /** The bar's width for the text: padding plus the text's width; 0 without text or look. */
    float getRequiredWidth() const;

    /** The text's width in the label's font, times the look-and-feel's font scale. */
    float getTextWidth() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onMouseEnter, onMouseExit;
    bool hoverEnabled = false;
    bool multiLine = false;
    bool textHidden = false;
};

} // namespace korvane::upb

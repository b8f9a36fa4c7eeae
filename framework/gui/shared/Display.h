#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

/** A juce::Slider shown as a lit value display. While draggable (the default), a vertical drag
    sets the value to the value at the press plus (press y - mouse y) / 10, limited to the
    range and cut to an integer. Message thread. */
class Display : public juce::Slider
{
public:
    Display();

    static constexpr double pixelsPerStep = 10.0;

    bool draggable = true;

    /** The text shown for a value: the slider's own text by default. */
    virtual juce::String getDisplayText (double value) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void paint (juce::Graphics&) override;

protected:
    double valueAtPress = 0.0;
    int pressY = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
};

} // namespace korvane::gui

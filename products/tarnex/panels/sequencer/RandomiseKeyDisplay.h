#pragma once

#include "tarnex/framework/gui/SliderAttachment.h"
#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tarnex
{

/** The key the sequence's random notes are drawn towards: "OFF" or one of four scales on one
    of twelve roots, shown as a frame of its strip (0 "OFF", 1 .. 48 the keys). A popup click
    (right button or Ctrl) offers "OFF" and a submenu per root; a vertical drag steps through
    the keys. Message thread. */
class Tarn_RandomiseKeyDisplay : public juce::Slider,
                                 public korvane::gui::MidiMappable_GUI_Base
{
public:
    static constexpr int frameCount = 49;
    static constexpr double pixelsPerStep = 10.0;

    Tarn_RandomiseKeyDisplay();

    /** "OFF" (item 1), then per root k (C .. B) a submenu of "Major" (2 + k), "Harmonic"
        (14 + k), "Melodic" (26 + k) and "Natural" (38 + k). */
    juce::PopupMenu createMenu() const;

    /** Item r (not 0) sets the value r - 1. */
    void handleMenuResult (int itemId);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    std::unique_ptr<korvane::gui::SliderAttachment> attachment;

private:
    juce::Image strip;
    double valueAtPress = 0.0;
    int pressY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarn_RandomiseKeyDisplay)
};

} // namespace Tarnex

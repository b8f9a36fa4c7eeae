#pragma once

#include "gui/shared/PopupDisplay.h"

namespace Tarnex
{

/** A stepped value shown as a frame of a film strip. A popup click (right button or Ctrl)
    offers the entries; a drag changes the value while draggable; otherwise a click steps it
    by one, up below the middle and down above it, wrapping at either end. `onChange` runs
    after each change by the user. Message thread. */
class Tarnex_ScrollableDisplay : public korvane::gui::PopupDisplay
{
public:
    static constexpr int menuItemHeight = 30;

    Tarnex_ScrollableDisplay (juce::Image filmStrip, int numFrames);

    /** The strip frame a value shows. */
    int frameIndexFor (double value) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int frameOffset = 0;
    bool reversed = false;

protected:
    void markPress (const juce::MouseEvent&);
    void stepFromPress();

    bool pressPending = false;
    bool pressBelowMiddle = false;

private:
    juce::Image filmStrip;
    int numFrames, frameWidth, frameHeight;
};

/** The display without a drag: only a click that began on it steps the value. */
class Tarnex_NonScrollableDisplay final : public Tarnex_ScrollableDisplay
{
public:
    using Tarnex_ScrollableDisplay::Tarnex_ScrollableDisplay;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
};

} // namespace Tarnex

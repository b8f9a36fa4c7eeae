#pragma once

#include "tarnex/widgets/KV_FilmStripComponentWrapper.h"

namespace Tarnex
{

/** The two-way horizontal switch: a press flips it between 0 and 1 (listeners are told
    asynchronously); drags and releases do nothing. */
class Tarn_HorizontalSwitch : public KV_FilmStripComponentWrapper
{
public:
    Tarn_HorizontalSwitch();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarn_HorizontalSwitch)
};

/** The vertical switch of two or three positions, whose range comes from its parameter. With
    two, a press flips it between 0 and 1 and drags do nothing; with three, it behaves as a
    slider that jumps to the pressed position (dragging only while enabled). */
class Tarn_VerticalSwitch : public KV_FilmStripComponentWrapper
{
public:
    explicit Tarn_VerticalSwitch (int positionCount);

    int getPositionCount() const noexcept { return positions; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

private:
    int positions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarn_VerticalSwitch)
};

/** Flips a two-position switch: 1 from 0, 0 from anything else; listeners are told later. */
void toggleSwitch (juce::Slider& slider);

} // namespace Tarnex

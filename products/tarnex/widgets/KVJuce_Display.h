#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** A value shown as glowing segment text: the number, or the word of one of the display
    word lists at the value's index. A vertical drag changes it by one per ten pixels; in
    click mode a release in the upper half steps up and in the lower half steps down.
    Nothing reacts while it is locked. Message thread. */
class KVJuce_Display : public juce::Slider
{
public:
    enum class Words { number, noteNames, keys, scales, sequenceDirections, upDownRandom };

    static constexpr const char* typefaceName = "Digital-7 Italic";
    static constexpr double pixelsPerStep = 10.0;

    KVJuce_Display();

    void setWords (Words newWords);
    void setKeyMode()   { setWords (Words::keys); }
    void setScaleMode() { setWords (Words::scales); }
    Words getWords() const noexcept { return words; }

    /** What the display shows now. A value outside the word list shows as a number. */
    juce::String getDisplayText() const;

    bool draggable = true;
    bool verticalDrag = true;  ///< false: click mode
    bool blockSteps = false;   ///< click mode without the step on release
    bool locked = false;
    juce::Colour glowColour { 0x00000000 };
    float glowRadius = 1.5f;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    Words words = Words::number;
    bool clickPending = false;
    bool pressInUpperHalf = false;
    juce::Point<float> downPosition;
    double valueAtDown = 0.0;
    juce::Image textImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_Display)
};

} // namespace Tarnex

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The layers the knob and fader look-and-feels share. Message thread. */
namespace Tarnex::SliderLayers
{

/** The frame of a 100-frame glow strip for a glow level 0..1: level x 99, rounded. */
int glowFrameIndex (float glow) noexcept;

/** Draws that frame of the glow strip stretched over `area`; nothing for a null strip. */
void drawGlowFrame (juce::Graphics&, const juce::Image& glowStrip, float glow, juce::Rectangle<float> area);

/** Frame `index` of a strip of `frames` frames, stretched over `area`. */
void drawStripFrame (juce::Graphics&, const juce::Image& strip, int frames, int index, juce::Rectangle<float> area);

/** The four corner marks of the selected cross-modulation destination. */
class FocusCorners
{
public:
    static constexpr int side = 19;

    FocusCorners();

    /** Each corner picture in a square of up to 19 pixels at the corners of `area`: top-left,
        top-right, bottom-left, bottom-right. */
    void draw (juce::Graphics&, juce::Rectangle<int> area) const;

    /** A knob's corners: its bounds inset by 35 (nothing left at 70 or less). */
    static juce::Rectangle<int> knobArea (int w, int h);

    /** A fader's corners: 60 below its top and 60 above its bottom. */
    static juce::Rectangle<int> faderArea (int w, int h);

private:
    std::array<juce::Image, 4> images;
};

} // namespace Tarnex::SliderLayers

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

/** The MIDI-learn overlay every mappable control draws while learning: the control dimmed and
    its controller number (or "--") centred on it, blue on the learn target, white elsewhere. */
struct LearnOverlay
{
    static constexpr juce::uint32 overlayColour = 0xff000000;
    static constexpr float overlayOpacity = 0.6f;
    static constexpr juce::uint32 learnTargetColour = 0xff0000ff;
    static constexpr juce::uint32 otherTextColour = 0xffffffff;
    static constexpr float fontStep = 0.1f;

    struct Label
    {
        juce::String text;
        juce::Colour colour;
        float fontHeight = 0.0f;
    };

    /** The label for a controller (-1: none) in an area of this width: the largest height not
        above fontHeight, in steps of 0.1, at which the text fits the width. */
    static Label makeLabel (int controller, bool isLearnTarget, float areaWidth, float fontHeight);

    static void draw (juce::Graphics& g, juce::Rectangle<float> area, const Label& label);

    static juce::Font getFont (float height);
};

} // namespace korvane::gui

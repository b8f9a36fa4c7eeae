#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where everything sits on Velotone's editor page of a given size: the editor lays its
    widgets out from it, and the art tool prints the page's legends around the same places.
    Plain arithmetic, any thread. */
namespace velotone
{

/** The ring of tick marks a knob kind draws around its face, in proportions of the knob's
    width (x, radius, tick width) and height (y); angles in degrees clockwise from the
    positive x axis. */
struct KnobRing
{
    float tickWidth;
    bool centreOnWholePixel; ///< the centre's x is the integer half of the width
    float centreX;
    float centreY;
    float radius;
    float firstAngle;
    float angleStep;

    static constexpr float lastAngle = 420.0f;
};

namespace knobRings
{
inline constexpr KnobRing silver { 0.015f, true, 0.5f, 0.485f, 0.31f, 120.0f, 30.0f };
inline constexpr KnobRing pan { 0.02f, false, 0.495f, 0.43f, 0.46f, 120.0f, 30.0f };
inline constexpr KnobRing tune { 0.02f, false, 0.495f, 0.42f, 0.46f, 120.0f, 25.0f };
} // namespace knobRings

struct PageLayout
{
    juce::Rectangle<int> layerAInstrumentLabel, layerBInstrumentLabel;
    juce::Rectangle<int> previousPatchButton, nextPatchButton;
    juce::Rectangle<int> layerAReverseButton, layerBReverseButton;
    juce::Rectangle<int> layerAPanKnob, layerBPanKnob, layerATuneKnob, layerBTuneKnob;
    juce::Rectangle<int> masterGainKnob, ampAttackKnob, ampReleaseKnob, balanceKnob;
    juce::Rectangle<int> keyboard, patchBox;
    juce::Rectangle<int> settingsButton, settingsLabel, upgradeButton, upgradeLabel;
    juce::Rectangle<float> logoArea;
    float instrumentFontHeight = 0.0f;
    float buttonFontHeight = 0.0f;
};

PageLayout layOutPage (int width, int height);

} // namespace velotone

/*
 * Computes every widget's rectangle from the page size by fixed proportions. Most are independent
 * of each other, but the settings and upgrade buttons need the keyboard's final right edge, their
 * labels need the buttons, and the logo needs the upgrade button, so that order must stay.
 */
#include "velotone/editor/PageLayout.h"

namespace velotone
{
namespace
{
int truncated (double value) { return static_cast<int> (value); }

juce::Rectangle<int> sized (double width, double height) { return { truncated (width), truncated (height) }; }

/** JUCE's setCentrePosition: the top-left corner goes to centre minus half the size. */
juce::Rectangle<int> centredAt (juce::Rectangle<int> size, int x, int y)
{
    // The half is a whole number: a width of 35 centred on 100 starts at 83.
    return size.withPosition (x - size.getWidth() / 2, y - size.getHeight() / 2);
}
} // namespace

PageLayout layOutPage (int width, int height)
{
    const double W = width;
    const double H = height;
    // The units are narrowed to float before they are multiplied and truncated, so changing a type
    // here can move a result by one pixel. A page 1152 wide gives u = 34.56, k = 69.12 and s =
    // 138.24.
    const auto u = static_cast<float> (W * 0.03);
    const auto a = static_cast<float> (u * 1.746);
    const auto k = static_cast<float> (W * 0.06);
    const auto s = static_cast<float> (W * 0.12);
    const auto lw = static_cast<float> (W * 0.145);
    const auto lh = static_cast<float> (H * 0.05);

    const auto at = [&] (double w, double h, double x, double y) { return sized (w, h).withPosition (truncated (W * x), truncated (H * y)); };
    const auto centred = [&] (double w, double h, double x, double y) { return centredAt (sized (w, h), truncated (W * x), truncated (H * y)); };

    PageLayout p;
    p.layerAInstrumentLabel = at (lw, lh, 0.0275, 0.097);
    p.layerBInstrumentLabel = at (lw, lh, 0.175, 0.097);
    p.previousPatchButton = centred (u * 0.7, u * 0.7, 0.806, 0.24);
    p.nextPatchButton = centred (u * 0.7, u * 0.7, 0.8375, 0.24);
    p.layerAReverseButton = centred (u * 0.9, a * 0.9, 0.1265, 0.27);
    p.layerBReverseButton = centred (u * 0.9, a * 0.9, 0.2175, 0.27);
    p.layerAPanKnob = centred (k, k * 1.25, 0.062, 0.28);
    p.layerBPanKnob = centred (k, k * 1.25, 0.284, 0.28);
    p.layerATuneKnob = centred (k, k * 1.25, 0.062, 0.51);
    p.layerBTuneKnob = centred (k, k * 1.25, 0.284, 0.51);
    p.masterGainKnob = centred (s, s, 0.062, 0.79);
    p.ampAttackKnob = centred (s, s, 0.1725, 0.79);
    p.ampReleaseKnob = centred (s, s, 0.284, 0.79);
    p.balanceKnob = centred (s, s, 0.172, 0.485);

    // Whole keys: 21 white keys of one integer width.
    const auto keyWidth = truncated (static_cast<float> (W * 0.584) / 21.0f);
    // At width 1152 the key width is 32.04, cut to 32, and the keyboard is 672 wide. The 21 must
    // equal the keyboard's whiteKeyCount, which divides this width again.
    p.keyboard = at (keyWidth * 21, H * 0.505, 0.3635, 0.4955);
    p.patchBox = at (W * 0.32, H * 0.1, 0.46, 0.202);

    // Midway between the keyboard's right edge and the page's: (1090 + 1152) / 2 = 1121.
    const auto besideKeyboard = (p.keyboard.getRight() + width) / 2;
    p.settingsButton = centredAt (sized (u * 0.8, a * 0.8), besideKeyboard, truncated (H * 0.68));
    p.upgradeButton = centredAt (sized (u * 0.8, a * 0.8), besideKeyboard, truncated (H * 0.815));

    // The label is centred on the button's bottom edge and so overlaps its lower part.
    const auto underButton = [&] (juce::Rectangle<int> button)
    { return centredAt (sized (lw * 0.6, lh), truncated (button.getWidth() * 0.5 + button.getX()), button.getBottom()); };
    p.settingsLabel = underButton (p.settingsButton);
    p.upgradeLabel = underButton (p.upgradeButton);

    const auto b = static_cast<float> (p.upgradeButton.getWidth());
    // 1.4 button widths, starting 0.2 to the left, keeps the logo centred on the button.
    p.logoArea = { static_cast<float> (p.upgradeButton.getX() - b * 0.2), static_cast<float> (H * 0.925), static_cast<float> (b * 1.4),
                   static_cast<float> (H * 0.05) };

    p.instrumentFontHeight = static_cast<float> (H * 0.035);
    p.buttonFontHeight = static_cast<float> (H * 0.025);
    return p;
}

} // namespace velotone

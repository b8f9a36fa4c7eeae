/*
 * Tests the dialog look and feel without showing a window: its colour table, the fonts it returns
 * for given components, and the shading of button backgrounds. The shading is checked by drawing
 * into an image and reading the brightness of its middle pixel.
 */
#include "TarnexGuiRig.h"

#include "tarnex/framework/gui/DialogLF.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{

TEST (TarnexDialogLF, ColoursOnTheBaseAndTheAccent)
{
    korvane::gui::DialogLF lookAndFeel;
    expectColours (lookAndFeel, {
        { juce::ComboBox::backgroundColourId, 0xff1f201f },
        { juce::ListBox::backgroundColourId, 0xff1f201f },
        { juce::ComboBox::buttonColourId, 0xff1f201f },
        { juce::PopupMenu::backgroundColourId, 0xff252625 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff525352 },
        { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextButton::buttonColourId, 0xff252625 },
        { juce::ScrollBar::thumbColourId, 0xfffe5000 },
    });

    juce::TextButton button;
    juce::Label label;
    juce::ComboBox box;
    box.setSize (200, 31);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 50).getTypefaceName(), "Oswald");
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 50).getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 24.0f);
    // The combo box's font is as tall as the box, 31 here, whereas the button's font is 24
    // although its height is given as 50.
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 31.0f);
    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getTypefaceName(), "Sintony");
}

TEST (TarnexDialogLF, ButtonsShadeForHoverAndPress)
{
    korvane::gui::DialogLF lookAndFeel;
    juce::TextButton button;
    button.setSize (40, 40);
    const auto colour = lookAndFeel.findColour (juce::TextButton::buttonColourId);

    // Draws on a new cleared image each time, so one state's pixels cannot leak into the next. The
    // sampled pixel is at the middle of the 40 x 40 button, half-way down any vertical gradient.
    const auto centreOf = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, colour, highlighted, down);
        return image.getPixelAt (20, 20);
    };

    // The tolerance leaves room for rounding to 8-bit colour channels.
    EXPECT_NEAR (centreOf (true, false).getBrightness(), 0.3f, 0.01f);
    EXPECT_NEAR (centreOf (true, true).getBrightness(), 0.1f, 0.01f) << "pressed wins over highlighted";
    const auto plain = centreOf (false, false).getBrightness();
    EXPECT_LT (plain, 0.22f);
    // 0.22 / 1.4 is about 0.157, and less the tolerance about 0.147. The middle pixel must lie
    // between that and 0.22, the upper limit checked just before.
    EXPECT_GT (plain, 0.22f / 1.4f - 0.01f) << "half-way down the gradient";
}

} // namespace
} // namespace tarnex::test

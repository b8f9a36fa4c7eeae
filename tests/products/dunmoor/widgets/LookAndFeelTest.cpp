/*
 * Pins the look of the Dunmoor widgets to exact numbers: palette constants, colour ids, fonts,
 * tooltip placement, popup menu drawing and the reverb type names. Most tests build their own
 * Global look-and-feel and call its methods directly; the drawing tests render into a transparent
 * image and read single pixels back, so no window is opened for them. Only the alert button test
 * needs a display, and it skips itself without one.
 */
#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/GlobalLookAndFeel.h"
#include "dunmoor/widgets/ReverbTypeNames.h"

#include "DesktopSupport.h"

#include <gtest/gtest.h>

namespace
{

using Dunmoor::LookAndFeel::Global;

TEST (DunmoorPalette, DerivedColoursFollowJuceArithmetic)
{
    const juce::Colour background (Dunmoor::Colours::background);

    // JUCE's brighter (a) turns a channel c into 255 - (255 - c) / (1 + a) and drops the fraction.
    // A channel of 31 gives 255 - 224 / 1.5 = 105 for 0.5, and 127 for 0.75.
    EXPECT_EQ (background.brighter (0.5f).getARGB(), Dunmoor::Colours::outline);
    EXPECT_EQ (background.brighter (0.75f).getARGB(), Dunmoor::Colours::menuHighlight);
    // The casts truncate: 31 x 0.8 = 24.8 becomes 24 and 32 x 0.8 = 25.6 becomes 25. Rounding
    // instead would miss the constant by one in each channel.
    EXPECT_EQ (juce::Colour ((juce::uint8) (0x1f * 0.8), (juce::uint8) (0x20 * 0.8), (juce::uint8) (0x1f * 0.8)).getARGB(),
               Dunmoor::Colours::windowBorder);
    EXPECT_EQ (juce::Colour::fromString ("ff02AAF7").getARGB(), Dunmoor::Colours::accent);
}

TEST (DunmoorGlobalLookAndFeel, SetsTheSchemeAndColourIds)
{
    Global lf;

    EXPECT_EQ (lf.findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xff1f201fu);
    EXPECT_EQ (lf.findColour (juce::Slider::trackColourId).getARGB(), 0xff808080u);
    EXPECT_EQ (lf.findColour (juce::TooltipWindow::backgroundColourId).getARGB(), 0xff363333u);
    // Alpha 0 makes this colour fully transparent, so the fill of a menu has to come from
    // drawPopupMenuBackground, which is tested below.
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0x00ffffffu);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff7f7f7fu);
    EXPECT_EQ (lf.getTipHeight(), 57);
}

TEST (DunmoorGlobalLookAndFeel, ResolvesTheEmbeddedFacesByName)
{
    Global lf;

    for (const auto* name : { korvane::fonts::sintony, korvane::fonts::oswald })
    {
        SCOPED_TRACE (name);
        const juce::Font font (name, 20.0f, juce::Font::plain);
        const auto face = lf.getTypefaceForFont (font);
        ASSERT_NE (face, nullptr);
        // Comparing pointers shows that the embedded typeface object itself is returned, where
        // comparing names would also accept an installed font of the same name.
        EXPECT_EQ (face.get(), korvane::fonts::findEmbeddedTypeface (font).get());
    }
}

TEST (DunmoorGlobalLookAndFeel, AlertButtonsUseSintonyAndOthersTheDefaultFace)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "an alert window needs a display";

    Global lf;
    juce::AlertWindow alert ("t", "m", juce::MessageBoxIconType::NoIcon);
    juce::TextButton inAlert, plain;
    // Sitting inside the alert window is all that sets this button apart from the plain one, so
    // the font choice has to depend on the parent.
    alert.addAndMakeVisible (inAlert);

    const auto alertFont = lf.getTextButtonFont (inAlert, 30);
    EXPECT_EQ (alertFont.getTypefaceName(), "Sintony");
    EXPECT_FLOAT_EQ (alertFont.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (inAlert, 60).getHeight(), 30.0f);

    // The size does not simply scale with the button: doubling the height from 20 to 40 raises the
    // font only from 12 to 15.
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (plain, 20).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (plain, 40).getHeight(), 15.0f);
    EXPECT_NE (lf.getTextButtonFont (plain, 40).getTypefaceName(), "Sintony");
}

// Draws one enabled, unhighlighted item without icon or submenu. The image starts out transparent,
// so alpha 0 in the result means nothing was painted there. It has the size of the area, which
// must therefore start at (0, 0) to fit.
juce::Image drawItem (Global& lf, juce::Rectangle<int> area, bool ticked)
{
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    lf.drawPopupMenuItem (g, area, false, true, false, ticked, false, "Item", {}, nullptr, nullptr);
    return image;
}

TEST (DunmoorGlobalLookAndFeel, ATickedItemShowsTheAccentSquareInItsIconColumn)
{
    Global lf;
    const juce::Rectangle<int> area (0, 0, 200, 30);
    const auto square = Global::getTickSquare (area);

    // Item area less 1 each side, less min (5, 200 / 20) = 5 left and right; h = 28 → inset 11.
    EXPECT_EQ (square, juce::Rectangle<int> (6 + 11, 1 + 11, 28 - 22, 28 - 22));

    const auto ticked = drawItem (lf, area, true);
    const auto plain = drawItem (lf, area, false);
    const auto centre = square.getCentre();

    // The square is (17, 12, 6, 6) with its centre at (20, 15). The last probe, at x = 15, lies
    // just outside its left edge and shows that the mark does not spill over.
    EXPECT_EQ (ticked.getPixelAt (centre.x, centre.y).getARGB(), Dunmoor::Colours::accent);
    EXPECT_EQ (plain.getPixelAt (centre.x, centre.y).getAlpha(), 0);
    EXPECT_EQ (ticked.getPixelAt (square.getX() - 2, centre.y).getAlpha(), 0);
}

TEST (DunmoorGlobalLookAndFeel, TooltipsOpenAwayFromTheCentre)
{
    Global lf;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const juce::String text ("Collapse");

    // The parent's centre is (500, 400), so this point is right of it and below: the tip ends at x
    // = 688 and y = 594. The second point is on the opposite side, so its tip starts at (324,
    // 206).
    const auto rightBelow = lf.getTooltipBounds (text, { 700, 600 }, parent);
    EXPECT_EQ (rightBelow.getRight(), 700 - 12);
    EXPECT_EQ (rightBelow.getBottom(), 600 - 6);
    EXPECT_EQ (rightBelow.getHeight(), 57);

    const auto leftAbove = lf.getTooltipBounds (text, { 300, 200 }, parent);
    EXPECT_EQ (leftAbove.getX(), 300 + 24);
    EXPECT_EQ (leftAbove.getY(), 200 + 6);
    EXPECT_EQ (leftAbove.getWidth(), rightBelow.getWidth());

    // Near a corner the tip stays inside the parent area.
    EXPECT_TRUE (parent.contains (lf.getTooltipBounds (text, { 990, 10 }, parent)));
}

TEST (DunmoorGlobalLookAndFeel, MenuBackgroundIsTheDarkSchemeWithAFaintOutline)
{
    Global lf;
    juce::Image image (juce::Image::ARGB, 100, 60, true);
    {
        // The inner scope ends the graphics context before any pixel is read, so that all drawing
        // has reached the image.
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 100, 60);
    }
    EXPECT_EQ (image.getPixelAt (50, 30).getARGB(), Dunmoor::Colours::background);
    EXPECT_GT (image.getPixelAt (50, 0).getBrightness(), 0.5f);
}

TEST (DunmoorReverbTypeNames, NamesTheFiveTypes)
{
    // The index counts from 0 and the label from 1. An index outside 0 to 4, on either side, gives
    // an empty name.
    EXPECT_EQ (Dunmoor::getReverbTypeName (0), "1 (Slapback)");
    EXPECT_EQ (Dunmoor::getReverbTypeName (4), "5 (Huge)");
    EXPECT_EQ (Dunmoor::getReverbTypeName (5), "");
    EXPECT_EQ (Dunmoor::getReverbTypeName (-1), "");
}

} // namespace

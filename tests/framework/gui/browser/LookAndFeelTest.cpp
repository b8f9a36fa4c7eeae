/*
 * These tests check the browser's fonts, colours and icons without opening a browser. Font and row
 * sizes are read from the look and feel directly, while buttons, menu items and icons are painted
 * into transparent images whose pixels are then examined. One test builds a small component tree
 * to see how far the look and feel is handed down.
 */
#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/IconButton.h"
#include "fonts/EmbeddedFonts.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

TEST (BrowserLookAndFeel, FontsAndRowsFollowTheFontScale)
{
    // All sizes grow in proportion to the scale: 30, 40 and 36 at scale 1 become 45, 60 and 54 at
    // 1.5.
    struct Case { float scale, regular, heading; int row; };
    const Case cases[] { { 1.0f, 30.0f, 40.0f, 36 }, { 1.5f, 45.0f, 60.0f, 54 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        LookAndFeel lf;
        lf.fontScale = c.scale;
        EXPECT_FLOAT_EQ (lf.getRegularFont().getHeight(), c.regular);
        EXPECT_FLOAT_EQ (lf.getBoldFont().getHeight(), c.regular);
        EXPECT_FLOAT_EQ (lf.getHeadingFont().getHeight(), c.heading);
        EXPECT_EQ (lf.getRowHeight(), c.row);
        // The embedded faces that stand for the names draw the texts.
        EXPECT_EQ (lf.getRegularFont().getTypefacePtr(), fonts::findEmbeddedTypeface (juce::Font (fonts::sintony, 10.0f, juce::Font::plain)));
        EXPECT_EQ (lf.getHeadingFont().getTypefacePtr(), fonts::findEmbeddedTypeface (juce::Font (fonts::oswald, 10.0f, juce::Font::plain)));
        EXPECT_TRUE (lf.getBoldFont().isBold());
    }
}

TEST (BrowserLookAndFeel, ATextButtonUsesTheHeadingFaceLimitedByItsHeight)
{
    struct Case { float scale; int height; float expected; };
    // The results fit 0.8 times height times scale, capped at the height: 30 gives 24 at scale 1,
    // 36 cut to 30 at scale 1.5, and 50 gives 48 at scale 1.2.
    const Case cases[] { { 1.0f, 30, 24.0f }, { 1.5f, 30, 30.0f }, { 1.2f, 50, 48.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        LookAndFeel lf;
        lf.fontScale = c.scale;
        juce::TextButton button ("Next");
        const auto font = lf.getTextButtonFont (button, c.height);
        EXPECT_EQ (font.getTypefacePtr(), fonts::findEmbeddedTypeface (juce::Font (fonts::oswald, 10.0f, juce::Font::plain)));
        EXPECT_FLOAT_EQ (font.getHeight(), c.expected);
    }
}

TEST (BrowserLookAndFeel, APressedButtonIsFilledWithThePressedColour)
{
    LookAndFeel lf;
    juce::TextButton button;
    button.setSize (40, 40);
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    lf.drawRoundedButton (g, button, true, true);
    // The centre pixel lies clear of the rounded corners and the outline. Passing false leaves the
    // alpha out, so just the colour is compared.
    EXPECT_EQ (image.getPixelAt (20, 20).toDisplayString (false), lf.getBaseColour().withBrightness (0.1f).toDisplayString (false));
}

TEST (BrowserLookAndFeel, TheAccentReachesIconButtonsOnlyThroughPanels)
{
    // Declared first and so destroyed last, because the panels below keep a plain pointer to it.
    LookAndFeel lf;

    // The using declaration makes the inherited pointer accessible to the test.
    struct Panel : GUI_Base, juce::Component { using GUI_Base::lookAndFeel; };
    Panel root, panel;
    // This component has no GUI_Base, so the hand-down stops here and the button inside it stays
    // black.
    juce::Component plain;
    IconButton direct (icons::heart, icons::size (icons::heart), "Favourite");
    IconButton nested (icons::menu, icons::size (icons::menu), "Menu");
    IconButton hidden (icons::search, icons::size (icons::search), "Search");
    // addChildComponent leaves the children invisible, so the test also shows that the hand-down
    // does not depend on visibility.
    root.addChildComponent (panel);
    root.addChildComponent (direct);
    root.addChildComponent (plain);
    panel.addChildComponent (nested);
    plain.addChildComponent (hidden);

    EXPECT_EQ (direct.getNormalColour(), juce::Colours::black);
    // The pointer must be set first, as it is what the call passes on to the children.
    root.lookAndFeel = &lf;
    root.propagateToChildren (root);

    EXPECT_EQ (direct.getNormalColour(), lf.getAccentColour());
    EXPECT_EQ (nested.getNormalColour(), lf.getAccentColour());
    EXPECT_EQ (hidden.getNormalColour(), juce::Colours::black);
    EXPECT_EQ (panel.lookAndFeel, &lf);
    EXPECT_EQ (direct.getTooltip(), "Favourite");
}

} // namespace
} // namespace korvane::upb

namespace korvane::upb
{
namespace
{
TEST (BrowserLookAndFeel, MenuItemsShowSeparatorsTicksAndDisabledItemsAsTheyShould)
{
    LookAndFeel look;
    // Paints one item, 200 pixels wide, on a transparent image, so that any pixel the item leaves
    // alone has alpha 0. The fixed arguments mean no submenu, no shortcut text, no icon and no
    // text colour of its own.
    const auto draw = [&look] (int height, bool separator, bool active, bool highlighted, bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 200, height, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 200, height }, separator, active, highlighted, ticked, false, "Item", {}, nullptr, nullptr);
        return image;
    };

    // A separator in a 10-pixel area: the dark line at y 4, the light one at y 5, nothing else.
    const auto separator = draw (10, true, true, false, false);
    // Black at 20 % (0x33) above white at 40 % (0x66).
    EXPECT_EQ (separator.getPixelAt (100, 4).getARGB(), 0x33000000u);
    EXPECT_EQ (separator.getPixelAt (100, 5).getARGB(), 0x66ffffffu);
    EXPECT_EQ (separator.getPixelAt (100, 3).getAlpha(), 0);
    // At x 2 nothing is drawn, as the line starts further in from the edge.
    EXPECT_EQ (separator.getPixelAt (2, 4).getAlpha(), 0);

    // A ticked item without icon: an accent dot in the icon strip.
    const auto ticked = draw (40, false, true, false, true);
    EXPECT_EQ (ticked.getPixelAt (20, 20), look.getAccentColour());
    // The same pixel is empty without the tick, so the colour above comes from the dot and not
    // from the text.
    EXPECT_EQ (draw (40, false, true, false, false).getPixelAt (20, 20).getAlpha(), 0);

    // A disabled item is still highlighted; its dot is drawn at 30 %.
    const auto disabled = draw (40, false, false, true, true);
    // The expected colour is also written to an ARGB image, because storing a translucent colour
    // there can round it slightly.
    juce::Image highlight (juce::Image::ARGB, 1, 1, true);
    highlight.clear (highlight.getBounds(), look.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_EQ (disabled.getPixelAt (190, 3), highlight.getPixelAt (0, 0));
    // Drawn without the highlight, so the alpha of the pixel is that of the dot alone. The
    // tolerance allows for rounding to 8 bits.
    const auto dot = draw (40, false, false, false, true).getPixelAt (20, 20);
    EXPECT_NEAR (dot.getFloatAlpha(), 0.3f, 0.02f);
}

TEST (BrowserIcons, EveryIconDrawsSomething)
{
    struct Case { const char* name; const char* svg; };
    const Case cases[] { { "heart", icons::heart }, { "heartOutline", icons::heartOutline }, { "alpha", icons::alpha },
                         { "menu", icons::menu }, { "search", icons::search }, { "clear", icons::clear }, { "options", icons::options } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        korvane::gui::DrawableButton button (c.svg, icons::size (c.svg), juce::Colours::white);
        button.setButtonStyle (juce::DrawableButton::ImageFitted);
        button.setSize (40, 40);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);

        // Counts the pixels that are more than about half opaque. More than 20 of the 1600 must
        // be, so an icon that fails to parse or comes out nearly invisible is caught.
        int lit = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                lit += image.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
        EXPECT_GT (lit, 20);
    }
}
} // namespace
} // namespace korvane::upb

/*
 * Paints labels into an off-screen image and judges them by their pixels: the band behind the
 * text, the hidden-text mode, dimming, wrapping and the underline. Text shortening, band width and
 * hover callbacks are checked by direct calls. The label sits in the fixture's owner, from which
 * it takes its look-and-feel and its enabled state. Heights of 100 pixels let the label's
 * percentages be read directly as rows.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/InfoLabel.h"
#include "gui/browser-earlier/UnderlinedLabel.h"
#include "support/MouseEvents.h"

namespace korvane::test
{
namespace
{

using gui::InfoLabel;

// The image starts fully transparent, so an alpha of 0 later means that nothing was painted there.
// The component needs a size above zero before this is called.
juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

/** The highest alpha of the pixels in an area. */
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int alpha = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());

    return alpha;
}

/** The band colour: the style sheet's panel colour lightened a tenth of the way to white. */
juce::Colour expectedBand (const gui::KVJuce_UPB_LookAndFeel& lookAndFeel)
{
    const auto p = lookAndFeel.styleSheet->getPanelColour();
    // The factor is 1 / 1.1, and the cast cuts off the fraction instead of rounding: 0 becomes 23,
    // 100 becomes 114 and 255 stays 255. The pixels are compared exactly, so a rounding difference
    // of one would fail the tests.
    const auto lift = [] (juce::uint8 c) { return (juce::uint8) (int) (255.0 - (255 - c) * 0.9090909); };
    return juce::Colour (lift (p.getRed()), lift (p.getGreen()), lift (p.getBlue()), p.getAlpha());
}

// Background and outline are made transparent, so that what shows up in the image is the band or
// the white text, unless a test sets other colours.
struct InfoLabelTest : EarlierGuiFixture
{
    InfoLabelTest()
    {
        owner.addAndMakeVisible (label);
        label.setBounds (0, 0, 400, 100);
        label.setFont (gui::KVJuce_UPB_getSintonyFont().withHeight (20.0f));
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    }

    InfoLabel label;
};

// Tries each whole width from just too narrow down to below zero. The three dots are never cut
// themselves, so they remain even where they are wider than the label.
TEST_F (InfoLabelTest, ShorteningKeepsAWholePrefixAndNeverCutsBelowNothing)
{
    const auto font = gui::KVJuce_UPB_getSintonyFont();
    const juce::String text = "A rather long patch name";
    // Rounded up, so that the whole text fits at this width and fails to fit one pixel below it.
    const auto width = (int) std::ceil (font.getStringWidthFloat (text));

    EXPECT_EQ (InfoLabel::shortenToWidth (text, font, width), text);
    EXPECT_EQ (InfoLabel::shortenToWidth (text, font, width + 50), text);
    EXPECT_EQ (InfoLabel::shortenToWidth ({}, font, 0), juce::String());

    int previousLength = text.length();

    for (int w = width - 1; w >= -5; --w)
    {
        SCOPED_TRACE (w);
        const auto shown = InfoLabel::shortenToWidth (text, font, w);
        ASSERT_TRUE (shown.endsWith ("..."));

        const auto kept = shown.dropLastCharacters (3);
        EXPECT_TRUE (text.startsWith (kept));
        EXPECT_LE (kept.length(), previousLength) << "a narrower label never keeps more";
        previousLength = kept.length();
    }

    EXPECT_EQ (InfoLabel::shortenToWidth (text, font, 0), "...");

    // Fonts narrower than a pixel per character, and a single wide character.
    const auto tiny = font.withHeight (0.5f);
    // With letters this small, several fit into one pixel, so the number of characters to drop can
    // be larger than the number of pixels in excess.
    const auto many = juce::String::repeatedString ("i", 400);
    EXPECT_TRUE (InfoLabel::shortenToWidth (many, tiny, 1).endsWith ("..."));
    EXPECT_EQ (InfoLabel::shortenToWidth ("W", font.withHeight (200.0f), 3), "...");
}

// The band is the rounded-up text width plus 10, and the font scale multiplies the sum, margin
// included.
TEST_F (InfoLabelTest, TheBandIsAsWideAsTheTextAndFollowsTheFontScale)
{
    EXPECT_EQ (label.getBandWidth(), 0.0f);
    EXPECT_EQ (maxAlpha (snapshot (label), label.getLocalBounds()), 0) << "no text, no band";

    label.setText ("Bass", juce::dontSendNotification);
    const auto textWidth = std::ceil (label.getFont().getStringWidthFloat ("Bass"));
    EXPECT_FLOAT_EQ (label.getBandWidth(), textWidth + 10.0f);

    const auto image = snapshot (label);
    // In a label 100 high the band covers rows 15 to 85. The samples at 17 and 83 lie just inside
    // and those at 12 and 88 just outside, keeping clear of blended edge pixels.
    const auto bandRight = (int) label.getBandWidth();
    EXPECT_EQ (image.getPixelAt (bandRight - 2, 17), expectedBand (lookAndFeel)) << "the band starts 15 % down";
    EXPECT_EQ (image.getPixelAt (2, 83), expectedBand (lookAndFeel)) << "and is 70 % high";
    EXPECT_EQ (image.getPixelAt (2, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 88).getAlpha(), 0);
    EXPECT_EQ (maxAlpha (image, { bandRight + 2, 0, 400 - bandRight - 2, 100 }), 0) << "nothing right of the band";

    gui::fontScale = 1.5f;
    EXPECT_FLOAT_EQ (label.getBandWidth(), (textWidth + 10.0f) * 1.5f);
}

TEST_F (InfoLabelTest, HiddenTextLeavesOnlyTheBand)
{
    label.setText ("Lead", juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::outlineColourId, juce::Colours::blue);
    // Starts right of the band, where a painted background is the one thing that can leave pixels.
    const auto outside = juce::Rectangle<int> ((int) label.getBandWidth() + 2, 0, 200, 100);

    struct Case { bool hideText; bool backgroundDrawn; };

    for (const auto c : { Case { false, true }, Case { true, false } })
    {
        SCOPED_TRACE (c.hideText);
        label.hideText = c.hideText;
        const auto image = snapshot (label);

        EXPECT_EQ (maxAlpha (image, outside) > 0, c.backgroundDrawn);
        EXPECT_EQ (image.getPixelAt (0, 50) == juce::Colours::blue, c.backgroundDrawn) << "the outline";
        // Row 20 lies within the band, so red here means that the opaque background was painted
        // over it.
        EXPECT_EQ (image.getPixelAt (2, 20), c.backgroundDrawn ? juce::Colours::red : expectedBand (lookAndFeel));
    }
}

// Disables the owner and not the label, because a JUCE component counts as disabled when a parent
// is. The lower bound on the enabled alpha keeps the comparison from passing on an image without
// text.
TEST_F (InfoLabelTest, ADisabledLabelDrawsItsTextAtHalfItsAlpha)
{
    // Right-justified in a wide label, the text stays clear of the band at the left.
    label.setText ("Pluck", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    const auto textArea = juce::Rectangle<int> (250, 0, 150, 100);
    // The text area begins at 250, so the band must end before it or its own alpha would be
    // measured instead of the text's.
    ASSERT_LT (label.getBandWidth(), 240.0f);

    const auto enabledAlpha = maxAlpha (snapshot (label), textArea);
    owner.setEnabled (false);
    const auto disabledAlpha = maxAlpha (snapshot (label), textArea);

    EXPECT_GT (enabledAlpha, 200);
    EXPECT_NEAR (disabledAlpha, enabledAlpha / 2, 2) << "a disabled parent dims it too";
}

TEST_F (InfoLabelTest, ALongTextTakesOneLineOrSeveralInTheLowerPart)
{
    const auto text = juce::String::repeatedString ("Long words ", 20).trim();
    label.setText (text, juce::dontSendNotification);
    label.setBounds (0, 0, 200, 100);
    label.setJustificationType (juce::Justification::topLeft);

    const auto singleLine = snapshot (label);

    // Tells text from band by the red channel, as both are painted in this area. It relies on the
    // band's red staying at 150 or below.
    const auto whitePixels = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getRed() > 150 ? 1 : 0;
        return count;
    };

    // Rows 58 to 75 lie inside the band but below a single line of text at the top. The count of 0
    // for the single line also shows that the band itself isn't counted.
    const juce::Rectangle<int> thirdLine (0, 58, 200, 18);
    EXPECT_EQ (whitePixels (singleLine, thirdLine), 0);

    label.multiLine = true;
    const auto lines = snapshot (label);
    EXPECT_EQ (maxAlpha (lines, { 0, 0, 200, 14 }), 0) << "nothing above the lower 85 %";
    EXPECT_GT (whitePixels (lines, { 0, 15, 200, 20 }), 0);
    EXPECT_GT (whitePixels (lines, thirdLine), 0) << "the text runs on over several lines";
}

// Setting the callbacks is not enough; the switch has to be on as well. Both counters can only
// grow, so a sum of 0 proves that neither callback ran.
TEST_F (InfoLabelTest, HoverCallbacksRunOnlyWhenEnabled)
{
    int entered = 0, exited = 0;
    const auto event = makeMouseEvent (label, { 1.0f, 1.0f });

    label.mouseEnter (event);
    EXPECT_EQ (entered, 0) << "no callback set";

    label.onMouseEnter = [&] { ++entered; };
    label.onMouseExit = [&] { ++exited; };
    label.mouseEnter (event);
    label.mouseExit (event);
    EXPECT_EQ (entered + exited, 0) << "callbacks off by default";

    label.hoverCallbacksEnabled = true;
    label.mouseEnter (event);
    label.mouseExit (event);
    EXPECT_EQ (entered, 1);
    EXPECT_EQ (exited, 1);
}

// The label has no text, so the line is all there is to see. At a width of 200 it ends at 160,
// between the samples at 155 and 170.
TEST_F (EarlierGuiFixture, AnUnderlinedLabelDrawsALineUnderItsLeftFourFifths)
{
    gui::UnderlinedLabel caption;
    owner.addAndMakeVisible (caption);
    caption.setBounds (0, 0, 200, 50);
    caption.setColour (juce::Label::textColourId, juce::Colours::lime);

    const auto image = snapshot (caption);
    EXPECT_EQ (image.getPixelAt (10, 48), juce::Colours::lime);
    EXPECT_EQ (image.getPixelAt (155, 48), juce::Colours::lime);
    EXPECT_EQ (image.getPixelAt (170, 48).getAlpha(), 0) << "the line stops at 80 %";
    EXPECT_EQ (image.getPixelAt (10, 40).getAlpha(), 0) << "half the stroke lies outside";
}

} // namespace
} // namespace korvane::test

/*
 * Supplies the editor's fonts, logo, two looks and the page for missing resources. The typeface
 * and logo are decoded from data built into the program. The combo box look measures the box when
 * asked for its font and reuses that height for the popup, while the default look sets cream and
 * black colours and paints alert boxes itself. Sizes mostly follow the component's current size,
 * so the drawing scales with it.
 */
#include "velotone/editor/EditorLook.h"

#include "VelotoneEditorData.h"

#include <cmath>

namespace
{
juce::Typeface::Ptr makeEditorTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (VelotoneEditorData::RobotoRegular_ttf, VelotoneEditorData::RobotoRegular_ttfSize);
}

juce::Font fontAt (float height)
{
    // withHeight returns a changed copy, so the shared font keeps its own height.
    return getEditorFont().withHeight (height);
}
} // namespace

juce::Font getEditorFont()
{
    // A function-local static is initialised once, even if several threads arrive together; later
    // calls only copy the font.
    static const juce::Font font (makeEditorTypeface());
    return font;
}

std::unique_ptr<juce::Drawable> createLogo()
{
    return juce::Drawable::createFromImageData (VelotoneEditorData::korvanelogo_svg, VelotoneEditorData::korvanelogo_svgSize);
}

// ---------------------------------------------------------------------------------------------

ComboBoxLookAndFeel::ComboBoxLookAndFeel()
{
    setColour (juce::ComboBox::textColourId, juce::Colour (0xffdfe1d6));
    // An alpha of 00 makes these colours fully transparent, so whatever lies behind the box shows
    // through.
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0x00ffffff));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00ffffff));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xfff5f5dc));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
}

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // withAlpha replaces the alpha of the stored colour, so the opaque menu background is painted
    // half transparent here.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId).withAlpha (0.5f));
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)), 1.0f);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // Uses the height left by the last getComboBoxFont call, or 15 before the first. Boxes sharing
    // this object therefore share the most recent height.
    return fontAt (fontHeight);
}

void ComboBoxLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                     int& idealWidth, int& idealHeight)
{
    // Rows take 60% of the standard height: 30 gives 18, and a separator then gets 9. With no
    // standard height, h is 0 and the font decides the row height, while separators get 10.
    const auto h = static_cast<int> (standardMenuItemHeight * 0.6);

    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = h > 0 ? h / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // Keeps the text within its row: a row of 18 limits the font to about 13.8.
    if (h > 0 && font.getHeight() > static_cast<float> (h) / 1.3f)
        font.setHeight (static_cast<float> (h) / 1.3f);

    idealHeight = h > 0 ? h : juce::roundToInt (font.getHeight() * 1.3f);
    // Rounds the text width up, so the last letter is not cut, and adds two row heights as side
    // margins.
    idealWidth = static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + idealHeight * 2;
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    juce::Path arrow;
    // An open V at the right edge: in a box of 200 x 40 it runs from (190, 14.8) down to (194,
    // 24.4) and up to (198, 14.8), with a stroke 2 wide.
    arrow.startNewSubPath (w * 0.95f, h * 0.37f);
    arrow.lineTo (w * 0.97f, h * 0.61f);
    arrow.lineTo (w * 0.99f, h * 0.37f);

    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.strokePath (arrow, juce::PathStrokeType (static_cast<float> (height * 0.05), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Asking for the font also records its height for the popup: a box 40 high gives 16 to both.
    fontHeight = static_cast<float> (box.getHeight() * 0.4);
    return fontAt (fontHeight);
}

void ComboBoxLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox& box, juce::Label& label)
{
    // The label shows the text with its own colours and font; painting it here as well would
    // draw it twice.
    label.setText (box.getTextWhenNothingSelected(), juce::dontSendNotification);
}

// ---------------------------------------------------------------------------------------------

namespace
{
constexpr juce::uint32 cream = 0xffdfdecd;
constexpr juce::uint32 black = 0xff000000;
} // namespace

KVJuce_VLP_DefaultLookAndFeel::KVJuce_VLP_DefaultLookAndFeel()
{
    // Setting the scheme resets the look's standard colours, so it must come before the individual
    // colours below, or it would overwrite them.
    setColourScheme ({ cream, black, black, cream, cream, black, black, cream, cream });

    setColour (juce::AlertWindow::textColourId, juce::Colour (black));
    setColour (juce::TextButton::buttonColourId, juce::Colour (black));
    setColour (juce::TextButton::textColourOffId, juce::Colour (cream));
    setColour (juce::TextButton::textColourOnId, juce::Colour (cream));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (black));
    setColour (juce::Label::textColourId, juce::Colour (black));
    setColour (juce::PopupMenu::textColourId, juce::Colour (cream));

    // Text whose font names no typeface of its own gets the embedded one while this look is the
    // default.
    setDefaultSansSerifTypeface (makeEditorTypeface());
}

juce::Array<int> KVJuce_VLP_DefaultLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;

    // JUCE reads these widths by button index, so the array needs one entry per button, whatever
    // its caption.
    for (int i = 0; i < buttons.size(); ++i)
        widths.add (140);

    return widths;
}

void KVJuce_VLP_DefaultLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                                  juce::TextLayout& textLayout)
{
    constexpr float cornerSize = 4.0f;
    const auto w = alert.getWidth();
    const auto h = alert.getHeight();

    g.setColour (juce::Colour (black));
    g.drawRoundedRectangle (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h), cornerSize, 2.0f);

    // Leaves the 2-pixel border visible; jmax keeps the size from going negative in a tiny window.
    // The clip set from this area also trims the icon, which is placed partly outside it.
    const juce::Rectangle<int> inner (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));
    g.reduceClipRegion (inner);
    g.setColour (juce::Colour (cream));
    g.fillRoundedRectangle (inner.toFloat(), cornerSize);

    auto iconSize = juce::jmin (130, inner.getHeight());

    // With extra components or more than two buttons the icon follows the text height, leaving
    // room below: text 60 high allows at most 110 instead of 130.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    int iconSpace = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // Shifted left by a tenth of its size and placed a little above the middle. In a window
        // 200 high, inner is 196, so an icon of 130 starts at x = -13 and y = 90 and is cut off at
        // the left and bottom.
        const juce::Rectangle<float> icon (static_cast<float> (iconSize / -10), static_cast<float> (static_cast<int> (inner.getHeight() * 0.45 + 2.0)),
                                           static_cast<float> (iconSize), static_cast<float> (iconSize));
        juce::Path shape;
        char character = '?';
        juce::uint32 colour = 0x6600b0b9;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            shape.addTriangle (icon.getX() + icon.getWidth() * 0.5f, icon.getY(), icon.getRight(), icon.getBottom(), icon.getX(), icon.getBottom());
            shape = shape.createPathWithRoundedCorners (5.0f);
            character = '!';
            colour = 0x66ff2a00;
        }
        else
        {
            shape.addEllipse (icon);
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font (icon.getHeight() * 0.9f, juce::Font::bold), juce::String::charToString (character), icon.getX(),
                              icon.getY(), icon.getWidth(), icon.getHeight(), juce::Justification::centred, false);
        // The glyph joins the same path as the shape. With the even-odd rule below, their overlap
        // is left unfilled, so the character appears as a hole showing the cream background.
        glyphs.createPath (shape);
        shape.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (shape);
        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // Text starts at x = 82 beside an icon and at 2 without one. The height leaves out the button
    // row and a margin: 196 - 50 - 20 = 126.
    textLayout.draw (g, juce::Rectangle<int> (iconSpace + 2, 30, inner.getWidth(), inner.getHeight() - getAlertWindowButtonHeight() - 20).toFloat());
}

// ---------------------------------------------------------------------------------------------

KVJuce_VLP_ContactSupportWindow::KVJuce_VLP_ContactSupportWindow() : logo (createLogo()), supportButton ("Support")
{
    addAndMakeVisible (supportButton);
}

void KVJuce_VLP_ContactSupportWindow::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, w * 0.005f);
    g.setColour (juce::Colour (0xffe4e2d3));
    // The cream panel over the black one leaves a border of 0.5% of the width on all four sides, 4
    // pixels at a width of 800; using w for the height too keeps the border even.
    g.fillRoundedRectangle (w * 0.005f, w * 0.005f, w - w * 0.01f, h - w * 0.01f, w * 0.01f);

    // The logo pointer is null if decoding failed, and the page then appears without it. At 800 x
    // 400 the logo fits, with its proportions kept, inside 160 x 80 centred at (400, 70).
    if (logo != nullptr)
        logo->drawWithin (g, juce::Rectangle<float> (w * 0.2f, h * 0.2f).withCentre ({ w * 0.5f, h * 0.175f }),
                          juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::black);
    const auto tw = static_cast<int> (getWidth() * 0.8);
    // At a height of 400 the text box is 120 high and starts at 120, with a font height of 36.
    const auto th = static_cast<int> (getHeight() * 0.3);
    static const juce::Font supportFont = getEditorFont();
    g.setFont (supportFont.withHeight (static_cast<float> (th * 0.3)));
    g.drawFittedText (message, static_cast<int> (getWidth() * 0.5) - tw / 2, static_cast<int> (getHeight() * 0.45) - th / 2, tw, th,
                      juce::Justification::horizontallyCentred, 2, 0.0f);
}

void KVJuce_VLP_ContactSupportWindow::resized()
{
    // The size must be set first, because setCentrePosition works out the top-left corner from the
    // current size. At 800 x 400 the button is 320 x 80, centred at (400, 304).
    supportButton.setSize (static_cast<int> (getWidth() * 0.4), static_cast<int> (getHeight() * 0.2));
    supportButton.setCentrePosition (static_cast<int> (getWidth() * 0.5), static_cast<int> (getHeight() * 0.76));
}

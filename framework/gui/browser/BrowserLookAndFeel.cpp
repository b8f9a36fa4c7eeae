/*
 * Draws the browser's controls, list rows, pop-up menus and text fields from a small set of base,
 * dark, accent and text colours. The constructor copies colours into JUCE's colour table, and the
 * drawing methods combine that table with direct calls to the colour getters. Buttons, toggles and
 * the note selector share one background routine, and button captions use a font that is scaled
 * from the height and then shrunk to the width. Plain list rows are built in layers, background
 * first, then strip, text and marker, with the selection tint as a separate call.
 */
#include "gui/browser/BrowserLookAndFeel.h"

#include "fonts/EmbeddedFonts.h"

namespace korvane::upb
{

LookAndFeel::LookAndFeel()
{
    initialiseColours();
}

// setColour stores a value, so colours read through findColour stay as they were here until this
// runs again, while methods that call getAccentColour or getBaseColour ask anew at each paint.
void LookAndFeel::initialiseColours()
{
    const auto accent = getAccentColour();
    const auto text = getTextColour();

    setColour (juce::ResizableWindow::backgroundColourId, getDarkColour().darker (0.3f));
    setColour (juce::ListBox::backgroundColourId, getDarkColour());
    setColour (juce::ListBox::outlineColourId, accent);
    setColour (juce::ListBox::textColourId, text);
    setColour (juce::ScrollBar::thumbColourId, accent);
    setColour (juce::ScrollBar::backgroundColourId, getDarkColour().darker (0.5f));
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, accent);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::Label::textColourId, text);
    // Transparent, so the outline that drawLabelBar ends with does not show unless a label sets
    // its own colour.
    setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::backgroundColourId, getDarkColour().darker (0.4f));
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.4f));
    setColour (juce::CaretComponent::caretColourId, accent);
    setColour (juce::PopupMenu::backgroundColourId, getDarkColour());
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha (0.5f));
    setColour (juce::PopupMenu::highlightedTextColourId, text);
}

juce::Font LookAndFeel::getRegularFont() const
{
    return korvane::fonts::makeFont (korvane::fonts::sintony, getRegularFontHeight() * fontScale);
}

juce::Font LookAndFeel::getBoldFont() const
{
    return korvane::fonts::makeFont (korvane::fonts::sintony, getRegularFontHeight() * fontScale, true);
}

juce::Font LookAndFeel::getHeadingFont() const
{
    return korvane::fonts::makeFont (korvane::fonts::oswald, getHeadingFontHeight() * fontScale);
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = korvane::fonts::findEmbeddedTypeface (font))
        return face;

    return GlobalLookAndFeel::getTypefaceForFont (font);
}

void LookAndFeel::drawRoundedButton (juce::Graphics& g, juce::Component& component, bool isHighlighted, bool isDown)
{
    const auto w = juce::jmax (0, component.getWidth() - 4);
    const auto h = juce::jmax (0, component.getHeight() - 4);
    const auto base = getBaseColour();

    if (isDown)
        g.setColour (base.withBrightness (0.1f));
    else if (isHighlighted)
        g.setColour (base.withBrightness (0.3f));
    else
        g.setGradientFill (juce::ColourGradient (base.withBrightness (0.22f), 2.0f, 0.0f,
                                                 base.darker (0.4f), 2.0f, (float) (h + 2), false));

    g.fillRoundedRectangle (2.0f, 2.0f, (float) w, (float) h, getCornerSize());
    g.setColour (getAccentColour());
    g.drawRoundedRectangle (4.0f, 4.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 4), getCornerSize(), 2.0f);
}

// The colour argument is ignored; the shade comes from getBaseColour and the mouse state.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted, bool isDown)
{
    drawRoundedButton (g, button, isHighlighted, isDown);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // At height 30 and a fontScale of 1 this gives 24; with a fontScale of 1.5 the resulting 36 is
    // capped at 30.
    const auto scaled = static_cast<float> (static_cast<int> (0.8f * (float) buttonHeight)) * fontScale;
    return getHeadingFont().withHeight (juce::jmin ((float) buttonHeight, scaled));
}

// Shrinks but does not enlarge: text 120 wide at height 24 comes back at 18 for a width of 90. A
// shrunk height does not go below 1, and the second test avoids dividing by zero when empty text
// meets a negative width.
juce::Font LookAndFeel::fitToWidth (juce::Font font, const juce::String& text, float width)
{
    const auto textWidth = font.getStringWidthFloat (text);

    if (textWidth > width && textWidth > 0.0f)
        font.setHeight (juce::jmax (1.0f, font.getHeight() * width / textWidth));

    return font;
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Short buttons keep their whole word in a smaller face rather than losing letters.
    const auto inset = juce::jmin (button.getHeight(), button.getWidth()) / 4 + 2;
    const auto area = button.getLocalBounds().reduced (inset, 0);
    const auto text = button.getButtonText();
    g.setFont (fitToWidth (getTextButtonFont (button, button.getHeight()), text, (float) area.getWidth()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawText (text, area, juce::Justification::centred, false);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    const auto on = button.getToggleState();
    drawButtonBackground (g, button, button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId),
                          isHighlighted, isDown);

    if (! on)
        return;

    const auto a = static_cast<int> (0.25f * (float) button.getWidth());
    const auto b = static_cast<int> (0.25f * (float) button.getHeight());
    const juce::Rectangle<float> area ((float) a, (float) b, (float) juce::jmax (0, button.getWidth() - 2 * a),
                                       (float) juce::jmax (0, button.getHeight() - 2 * b));
    // The height asked for does not matter, as the tick is stretched to the area without keeping
    // its proportions: a 40 by 40 button gets it in the middle 20 by 20.
    auto tick = getTickShape (0.75f);
    g.setColour (button.findColour (juce::ToggleButton::tickColourId));
    g.fillPath (tick, tick.getTransformToScaleToFit (area, false));
}

// Draws just the thumb, 1 pixel in on each side and with thumbStart taken as a y position; the
// track is left unpainted.
void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int, int width, int,
                                 bool, int thumbStart, int thumbSize, bool isMouseOver, bool)
{
    auto colour = scrollBar.findColour (juce::ScrollBar::thumbColourId);
    g.setColour (isMouseOver ? colour.brighter (0.25f) : colour);
    g.fillRoundedRectangle ((float) (x + 1), (float) (thumbStart + 1), (float) juce::jmax (0, width - 2),
                            (float) juce::jmax (0, thumbSize - 2), 8.0f);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float, float, juce::Slider& slider)
{
    // The sweep runs clockwise from -135 to +135 degrees with 0 at the top, so a sliderPos of 0.5
    // ends the value arc straight up. The angles passed in by the caller are ignored.
    constexpr auto start = -0.75f * juce::MathConstants<float>::pi;
    const auto cx = (float) (x + width / 2);
    const auto cy = (float) (y + height / 2);
    const auto rx = (float) (width / 2 - 12);
    const auto ry = (float) (height / 2 - 12);
    const auto base = getBaseColour();

    juce::Path track;
    track.addCentredArc (cx, cy, rx, ry, 0.0f, start, -start, true);
    g.setColour (base.withBrightness (0.28f));
    g.strokePath (track, juce::PathStrokeType (2.0f));

    juce::Path value;
    value.addCentredArc (cx, cy, rx, ry, 0.0f, start, start + 1.5f * juce::MathConstants<float>::pi * sliderPos, true);
    g.setColour (getAccentColour());
    g.strokePath (value, juce::PathStrokeType (2.0f));

    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const juce::Rectangle<float> body (20.0f, 20.0f, (float) juce::jmax (0, w - 40), (float) juce::jmax (0, h - 40));
    g.setColour (base.withBrightness (0.18f));
    g.fillEllipse (body);
    g.setColour (juce::Colours::black);
    g.drawEllipse (body, 2.0f);

    const juce::Rectangle<float> cap (35.0f, 35.0f, (float) juce::jmax (0, w - 70), (float) juce::jmax (0, h - 70));
    g.setGradientFill (juce::ColourGradient (base.withBrightness (0.28f), 35.0f, 35.0f,
                                             base.withBrightness (0.22f), 35.0f, cap.getBottom(), false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::black);
    g.drawEllipse (cap, 2.0f);

    // With sine for x and cosine for y, angle 0 points down. A sliderPos of 0 gives -45 degrees,
    // bottom left, 0.5 gives -180, the top, and 1 gives -315, bottom right, matching the arc's
    // ends.
    const auto m = juce::degreesToRadians (-270.0f * sliderPos - 45.0f);
    // An inset of 27.5 puts the dot midway between the body's edge at 20 and the cap's at 35.
    const auto d = (float) width / 2.0f - 27.5f;
    g.setColour (getAccentColour());
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ cx + std::sin (m) * d, cy + std::cos (m) * d }));
}

void LookAndFeel::fillRowBackground (juce::Graphics& g, bool alternate, bool isHighlighted, int width, int height) const
{
    auto colour = alternate ? getDarkColour() : getBaseColour();
    g.setColour (isHighlighted ? colour.brighter (0.75f) : colour);
    g.fillRect (-1, -1, juce::jmax (0, width + 2), juce::jmax (0, height + 2));
}

// Returns the strip's left edge so that callers can keep text clear of it. At a width of 398, w2
// is 400 and the strip is 10 wide, from 389 to 399, one pixel past the row.
int LookAndFeel::fillRowStrip (juce::Graphics& g, int width, int height) const
{
    const auto w2 = juce::jmax (0, width + 2);
    const auto strip = juce::jmin (w2, static_cast<int> (0.025f * (float) w2));
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (w2 - 1 - strip, -1, strip, juce::jmax (0, height + 2));
    return w2 - 1 - strip;
}

void LookAndFeel::drawListRow (bool alternate, juce::Graphics& g, int width, int height, const juce::String& text,
                               bool isHighlighted, bool isMarked)
{
    fillRowBackground (g, alternate, isHighlighted, width, height);
    const auto stripLeft = fillRowStrip (g, width, height);

    g.setFont (getRegularFont());
    g.setColour (findColour (juce::ListBox::textColourId));
    const auto x = static_cast<int> (textInsetRatio * (float) width);
    g.drawText (text, x, 0, static_cast<int> ((1.0f - textInsetRatio) * (float) width) - (width - stripLeft), height,
                juce::Justification::centredLeft, true);

    if (isMarked)
    {
        // The marker is a triangle in the bottom corner against the strip. With stripLeft 389 and
        // a height of 28, vertical is 15 and horizontal the smaller of 38 and 15, so the corners
        // are (389, 29), (389, 14) and (374, 29).
        const auto h2 = juce::jmax (0, height + 2);
        const auto vertical = h2 / 2;
        const auto horizontal = juce::jmin (static_cast<int> (0.1f * (float) stripLeft), vertical);
        juce::Path corner;
        corner.addTriangle ((float) stripLeft, (float) (height + 1), (float) stripLeft, (float) (height + 1 - vertical),
                            (float) (stripLeft - horizontal), (float) (height + 1));
        g.setColour (getAccentColour());
        g.fillPath (corner);
    }
}

void LookAndFeel::drawNameValueRow (bool alternate, juce::Graphics& g, int width, int height, const juce::String& name,
                                    const juce::String& value, bool isHighlighted)
{
    fillRowBackground (g, alternate, isHighlighted, width, height);
    const auto font = getRegularFont();
    g.setFont (font);

    auto textColour = findColour (juce::ListBox::textColourId);
    // The literal name "Empty" is dimmed, except on a highlighted row; the value keeps the full
    // text colour.
    g.setColour (name == "Empty" && ! isHighlighted ? textColour.darker (0.4f) : textColour);
    const auto inset = textInsetRatio * (float) width;
    const auto valueWidth = font.getStringWidthFloat (value);
    // The name's box ends 1.2 value widths before the right edge of the row, so a value 50 wide
    // keeps 60 pixels clear.
    g.drawFittedText (name, (int) inset, 0, (int) ((1.0f - textInsetRatio) * (float) width - 1.2f * valueWidth), height,
                      juce::Justification::centredLeft, 1);
    g.setColour (textColour);
    g.drawText (value, (int) inset, 0, (int) ((1.0f - 2.0f * textInsetRatio) * (float) width), height,
                juce::Justification::centredRight, true);
}

void LookAndFeel::drawRowSelection (juce::Graphics& g, bool isSelected, juce::Rectangle<int> area)
{
    if (! isSelected)
        return;

    // The cast selects the 8-bit alpha overload: 0x40 of 255 is about a quarter, so a row drawn
    // beforehand shows through.
    g.setColour (getAccentColour().withAlpha ((juce::uint8) 0x40));
    g.fillRect (area.expanded (1));
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                     bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        const auto h = juce::jmax (0, area.getHeight());
        // A dark line gets a light one right below it: at height 10, k is 4 and the lines lie 4
        // and 5 pixels down.
        const auto k = juce::jmin (h, h / 2 - 1);
        const auto w = juce::jmax (0, area.getWidth() - 10);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (area.getX() + 5, area.getY() + k, w, juce::jmin (1, h - k));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (area.getX() + 5, area.getY() + k + 1, w, juce::jmin (1, h - k - 1));
        return;
    }

    // Everything after the highlight is drawn at 30 % for a disabled item.
    const auto opacity = isActive ? 1.0f : 0.3f;
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
    }

    // The arrow takes the highlighted text colour; the text itself never does.
    const auto markColour = (isHighlighted ? findColour (juce::PopupMenu::highlightedTextColourId) : colour).withMultipliedAlpha (opacity);

    auto font = getPopupMenuFont();
    font.setHeight (juce::jmin (font.getHeight(), (float) area.getHeight() / 1.3f));
    g.setFont (font);

    // The square strip is taken off whether or not there is a mark, so item texts line up. For a
    // 27-pixel item the strip is 25 and loses 10 on each side, which leaves a 5-pixel mark.
    const auto strip = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight()));
    const auto iconArea = strip.reduced (static_cast<int> ((float) strip.getHeight() / 2.5f));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, opacity);
    }
    else if (isTicked)
    {
        g.setColour (getAccentColour().withMultipliedAlpha (opacity));
        g.fillEllipse (iconArea.toFloat());
    }

    if (hasSubMenu)
    {
        const auto a = 0.6f * font.getAscent();
        // The arrow's column is removed before the text is drawn, so text and arrow do not
        // overlap.
        const auto arrow = r.removeFromRight (juce::jmin (r.getWidth(), static_cast<int> (a)));
        const auto x = (float) arrow.getX();
        const auto c = (float) (r.getY() + r.getHeight() / 2);
        juce::Path triangle;
        triangle.addTriangle (x, c - a / 2.0f, x, c + a / 2.0f, x + 0.6f * a, c);
        g.setColour (markColour);
        g.fillPath (triangle);
    }

    r.removeFromRight (juce::jmin (3, r.getWidth()));
    g.setColour (colour.withMultipliedAlpha (opacity));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

// Paints a rounded bar behind a label, then the text and outline unless barOnly is set. The bar
// covers the middle 70 % of the height and stops at least 10 pixels short of the right edge: on a
// 200 by 40 label a barWidth of 250 becomes 190, at y 6 and 28 high.
void LookAndFeel::drawLabelBar (juce::Graphics& g, juce::Label& label, float barWidth, bool fitText, bool barOnly)
{
    const auto w = (float) label.getWidth();
    const auto h = (float) label.getHeight();
    g.setColour (getBaseColour().brighter (0.1f));
    g.fillRoundedRectangle (0.0f, 0.15f * h, juce::jmax (0.0f, juce::jmin (w - 10.0f, barWidth)), 0.7f * h, 0.15f * h);

    if (barOnly)
        return;

    auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());

    if (fitText)
        area.removeFromTop (static_cast<int> (0.15f * h));

    const auto font = label.getFont();
    auto text = label.getText();
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);

    if (fitText)
    {
        // Allows as many whole lines as fit, but at least one: 34 pixels with a font of 15 give 2.
        // The scale of 1.0 below keeps the glyphs from being squeezed.
        const auto lines = juce::jmax (1, static_cast<int> ((float) area.getHeight() / juce::jmax (1.0f, font.getHeight())));
        g.drawFittedText (text, area, label.getJustificationType(), lines, 1.0f);
    }
    else
    {
        if (font.getStringWidthFloat (text) > (float) area.getWidth())
        {
            // Finds the longest prefix that fits and gives up its last three characters for the
            // dots: if 10 fit, 7 are kept; if 3 or fewer fit, just the dots remain.
            auto fits = 0;
            while (fits < text.length() && font.getStringWidthFloat (text.substring (0, fits + 1)) <= (float) area.getWidth())
                ++fits;
            text = text.substring (0, juce::jmax (0, fits - 3)) + "...";
        }

        g.drawText (text, area, label.getJustificationType(), false);
    }

    g.setColour (label.findColour (juce::Label::outlineColourId));
    g.drawRect (label.getLocalBounds(), 1);
}

// Paints the field's background, then an optional text, then a counter in the lower left corner,
// such as 12/64 for 12 characters and a count of 64. A count of 0 or less leaves the counter out.
void LookAndFeel::drawCounterField (juce::Graphics& g, juce::TextEditor& editor, juce::Rectangle<int> area, bool drawText,
                                    const juce::String& text, int count)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (area.toFloat(), getCornerSize());

    const auto inner = area.reduced (5);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));

    if (drawText)
    {
        g.setFont (editor.getFont());
        g.drawText (text, inner, editor.getJustificationType(), true);
    }

    if (count > 0)
    {
        // The size is the smaller of a quarter of the editor's height and three quarters of the
        // regular font: a 40-pixel editor gives at most 10.
        g.setFont (getRegularFont().withHeight (juce::jmin (0.25f * (float) editor.getHeight(), 0.75f * getRegularFont().getHeight())));
        g.drawText (juce::String (editor.getTotalNumChars()) + "/" + juce::String (count), inner, juce::Justification::bottomLeft, false);
    }
}

} // namespace korvane::upb

/*
 * Gives the editor its JUCE look: colours, button fonts, popup menus, window frames and tooltips.
 * The constructor lays down a colour scheme and then replaces single colour ids, and the drawing
 * methods mostly look their colours up through those ids. Two pairs of methods depend on each
 * other's measurements: getTickSquare() repeats the layout of drawPopupMenuItem(), and
 * getTooltipBounds() measures with the font that layoutTipText() draws with.
 */
#include "dunmoor/widgets/GlobalLookAndFeel.h"

#include "dunmoor/widgets/Colours.h"

#include <cmath>

namespace Dunmoor::LookAndFeel
{

namespace
{
    juce::LookAndFeel_V4::ColourScheme makeScheme()
    {
        const juce::Colour background (Colours::background), outline (Colours::outline);

        // The order is fixed by ColourScheme: window, widget and menu background, outline, default
        // text, default fill, highlighted text, highlighted fill, menu text. The black menu text
        // is replaced by white in the constructor's overrides.
        return { background, background, background, outline, juce::Colour (Colours::white),
                 background, juce::Colour (Colours::black), outline, juce::Colour (Colours::black) };
    }

    // Shared by measuring and drawing; a different font in either place would make the tooltip's
    // width disagree with its text.
    juce::Font tipFont()
    {
        return juce::Font (Global::tipFontHeight);
    }
}

Global::Global()
{
    setColourScheme (makeScheme()); // spreads the scheme over JUCE's colour ids first

    const std::pair<int, juce::uint32> overrides[] {
        { juce::Slider::thumbColourId, Colours::white },
        { juce::Slider::backgroundColourId, Colours::black },
        { juce::Slider::trackColourId, Colours::grey },
        { juce::TextButton::buttonColourId, Colours::black },
        { juce::TextButton::textColourOnId, Colours::white },
        { juce::TextButton::textColourOffId, Colours::white },
        { juce::TooltipWindow::backgroundColourId, Colours::tooltipBackground },
        { juce::TooltipWindow::outlineColourId, Colours::white },
        { juce::TooltipWindow::textColourId, Colours::white },
        { juce::PopupMenu::backgroundColourId, 0x00ffffff }, // drawPopupMenuBackground paints it
        { juce::PopupMenu::textColourId, Colours::white },
        { juce::PopupMenu::highlightedTextColourId, Colours::white },
        { juce::PopupMenu::highlightedBackgroundColourId, Colours::menuHighlight },
        { juce::PopupMenu::headerTextColourId, Colours::white },
    };

    for (const auto& [id, argb] : overrides)
        setColour (id, juce::Colour (argb));
}

juce::Font Global::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Alert box buttons get at least 20 points and grow with the button: height 30 gives 20,
    // height 50 gives 25. Other buttons are capped at 15 instead, so height 20 gives 12 and
    // anything from 25 up gives 15.
    if (button.findParentComponentOfClass<juce::AlertWindow>() != nullptr)
        return juce::Font (korvane::fonts::sintony, juce::jmax (20.0f, (float) buttonHeight * 0.5f), juce::Font::plain);

    return juce::Font (juce::jmin (15.0f, (float) buttonHeight * 0.6f));
}

void Global::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (Colours::background));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 7.0f);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

// Finds the square that drawPopupMenuItem() fills for a ticked item, by the same steps, so a
// change to the insets there has to be made here too. An item of 200 by 24 at the origin leaves a
// 22-pixel column, inset by 8 on each side: a 6 by 6 square at (14, 9).
juce::Rectangle<int> Global::getTickSquare (juce::Rectangle<int> itemArea)
{
    auto r = itemArea.reduced (1);
    r.reduce (juce::jmin (5, itemArea.getWidth() / 20), 0);
    const int h = r.getHeight();
    auto column = r.removeFromLeft (juce::jmin (h, r.getWidth()));
    return column.reduced ((int) ((float) h / 2.5f));
}

void Global::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Leaves the one-pixel line in the middle row: at height 9 it skips 4 rows and fills the
        // fifth.
        r.removeFromTop (juce::roundToInt (((float) r.getHeight() * 0.5f) - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto textColour = textColourToUse == nullptr ? findColour (juce::PopupMenu::textColourId) : *textColourToUse;
    auto r = area.reduced (1);

    // An inactive item is not highlighted under the mouse; it gets half-transparent text instead.
    // A highlighted item takes the highlight text colour, even when the caller passed its own.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    const int h = r.getHeight();

    auto font = getPopupMenuFont();
    // The font is only ever shrunk to fit: a 22-pixel row allows about 16.9.
    const auto maxFontHeight = (float) h / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // This column is removed whether or not there is something to put in it, so ticked and plain
    // items start their text at the same x. An icon takes precedence over the tick and adds a gap
    // of half the font height.
    const auto iconArea = r.removeFromLeft (juce::jmin (h, r.getWidth()));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        g.setColour (juce::Colour (Colours::accent));
        g.fillRect (iconArea.reduced ((int) ((float) h / 2.5f)));
        g.setColour (juce::Colour (Colours::white));
    }

    if (hasSubMenu)
    {
        // Sized from the menu font before any shrinking. An ascent of 15 gives an arrow 9 high and
        // 5.4 wide, and its strip is cut from the right so the text cannot run under it. Despite
        // its name, halfH is the row's vertical centre.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // A copy, so the smaller, slightly narrowed shortcut font leaves the item's font as it
        // was.
        auto f2 = font;
        f2.setHeight (f2.getHeight() * 0.75f);
        f2.setHorizontalScale (0.95f);
        g.setFont (f2);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void Global::drawResizableWindowBorder (juce::Graphics& g, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&)
{
    g.fillAll (juce::Colour (Colours::windowBorder));
}

void Global::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                         int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::widgetBackground));
    g.fillAll();

    const juce::Font font (korvane::fonts::sintony, (float) h * 0.75f, juce::Font::plain);
    g.setFont (font);

    auto textW = font.getStringWidth (window.getName());
    int iconW = 0, iconH = 0;

    if (icon != nullptr && icon->getHeight() > 0)
    {
        // The icon is scaled to the font height with its proportions kept, plus 4 pixels of
        // spacing. In a bar 24 high the font is 18, so a square icon takes a box 22 wide.
        iconH = (int) font.getHeight();
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    // From here textW covers icon and title together, so they are placed as one unit. Centring
    // uses the full window width, and the result is then pushed back into the title space: with w
    // = 400, space from 10 to 310 and textW = 260, x starts at 70 and moves to 50.
    textW = juce::jmin (titleSpaceW, textW + iconW);
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (iconW > 0)
    {
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        // Hands the rest of the width to the title, which is drawn after the icon.
        textX += iconW;
        textW -= iconW;
    }

    // A title colour set on the window or on this look-and-feel wins over the scheme's default
    // text colour.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::defaultText));

    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

juce::TextLayout Global::layoutTipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, tipFont(), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, maxTipTextWidth);
    return layout;
}

juce::Rectangle<int> Global::getTooltipBounds (const juce::String& tipText, juce::Point<int> mouse,
                                               juce::Rectangle<int> parentArea)
{
    const auto textWidth = (int) std::ceil (tipFont().getStringWidthFloat (tipText));
    const int w = textWidth + 30;
    const int h = tipHeight;

    // The tip opens towards the larger side of the parent. Right of centre it lies to the left of
    // the mouse: with text 100 wide and the mouse at 500, x is 358 and the 130-wide tip ends at
    // 488, 12 pixels short. Below the centre it ends 6 pixels above the mouse.
    const int x = mouse.x > parentArea.getCentreX() ? mouse.x - (textWidth + 42) : mouse.x + 24;
    const int y = mouse.y > parentArea.getCentreY() ? mouse.y - (h + 6) : mouse.y + 6;

    // Near an edge the rectangle is moved inside the parent, and shrunk only if it is larger than
    // the parent.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void Global::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> bounds ((float) width, (float) height);
    drawTipBackground (g, bounds, 1.0f);
    layoutTipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}

void Global::drawTipBackground (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Colours come from the default look-and-feel, not from this object, so the overrides made in
    // the constructor show here only while an instance of this class is the default.
    auto& defaults = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto corner = cornerSize + 4.0f;

    g.setColour (defaults.findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (area, corner);
    g.setColour (defaults.findColour (juce::TooltipWindow::outlineColourId));
    // The 4-pixel stroke is centred on the area's edge, so when the area fills the whole component
    // only the inner 2 pixels are visible.
    g.drawRoundedRectangle (area, corner, 4.0f);
}

} // namespace Dunmoor::LookAndFeel

/*
 * Paints the browser's controls in the colours of one style sheet. The constructor ties the
 * sheet's change callback to initialiseColours, which copies the theme into JUCE colour ids; the
 * drawing methods then combine those ids with colours read straight from the sheet. JUCE calls the
 * overrides for its own widgets, while a list row asks for its painting through
 * findBrowserLookAndFeel. Button labels get their size from getTextButtonFont and
 * getFittingTextHeight, and drawAlert gets its box from getAlertBox. Fonts are built on request
 * from the font scale.
 */
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include "gui/browser-earlier/TextBar.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
constexpr float cornerSize = 8.0f;

// Margins are subtracted from sizes throughout; the clamp turns a component smaller than its
// margins into an empty shape instead of one with a negative size.
float max0 (float v) noexcept { return juce::jmax (0.0f, v); }
int max0 (int v) noexcept     { return juce::jmax (0, v); }

/** The two focus outlines: a rounded frame round a text bar, a white line above anything else. */
struct FocusOutlineProperties final : juce::FocusOutline::OutlineWindowProperties
{
    explicit FocusOutlineProperties (bool isTextBar) : aroundTextBar (isTextBar) {}

    // The outline is a window of its own, so it needs screen coordinates.
    juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override { return focused.getScreenBounds(); }

    void drawOutline (juce::Graphics& g, int w, int h) override
    {
        if (aroundTextBar)
        {
            g.setColour (juce::Colours::white.darker (0.25f));
            // The frame's centre line runs 3 pixels inside each edge, hence 6 less in both
            // directions; its 3 pixel stroke then fits within the window.
            g.drawRoundedRectangle (3.0f, 3.0f, (float) max0 (w - 6), (float) max0 (h - 6), cornerSize, 3.0f);
        }
        else
        {
            g.setColour (juce::Colours::white);
            // The line is centred on the top edge, so only the lower half of its 5 pixels falls
            // inside the window.
            g.drawLine (0.0f, 0.0f, (float) w, 0.0f, 5.0f);
        }
    }

    const bool aroundTextBar;
};

// The text may wrap to the given number of lines. minScale is the narrowest horizontal squeeze
// allowed; 1.0 forbids squeezing.
void drawFittedLines (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Font font, int lines, float minScale)
{
    g.setFont (font);
    g.drawFittedText (text, area, juce::Justification::centred, lines, minScale);
}
} // namespace

// Both fonts multiply a base height by the font scale on each call, so a font kept by a caller
// doesn't follow a later change of scale.
juce::Font KVJuce_UPB_getSintonyFont() { return juce::Font (fonts::sintony, 29.0f * fontScale, juce::Font::plain); }
juce::Font KVJuce_UPB_getOswaldFont()  { return juce::Font (fonts::oswald, 39.0f * fontScale, juce::Font::plain); }

// Delegates, so a default sheet gets the same callback and colour setup as a supplied one.
KVJuce_UPB_LookAndFeel::KVJuce_UPB_LookAndFeel() : KVJuce_UPB_LookAndFeel (std::make_unique<UPB_StyleSheet>()) {}

KVJuce_UPB_LookAndFeel::KVJuce_UPB_LookAndFeel (std::unique_ptr<UPB_StyleSheet> sheet) : styleSheet (std::move (sheet))
{
    // The assertion acts in debug builds only, and the next line dereferences the sheet, so a null
    // sheet is not allowed.
    jassert (styleSheet != nullptr);
    // The callback may hold `this` because the sheet, and the callback with it, belongs to this
    // object.
    styleSheet->onChange = [this] { initialiseColours(); };
    initialiseColours();
}

KVJuce_UPB_LookAndFeel::~KVJuce_UPB_LookAndFeel() = default;

// setColour stores a copy of the value, so the whole table has to be written again after each
// change of the sheet.
void KVJuce_UPB_LookAndFeel::initialiseColours()
{
    const auto t = styleSheet->getTextColour(), h = styleSheet->getHighlightColour();
    const auto b = styleSheet->getBackgroundColour(), p = styleSheet->getPanelColour();
    // White with an alpha of zero: list backgrounds and slider text box outlines leave what lies
    // behind them visible.
    const auto transparent = juce::Colour (0x00ffffff);

    setColour (juce::ListBox::textColourId, t);
    setColour (juce::ListBox::outlineColourId, h);
    setColour (juce::ListBox::backgroundColourId, transparent);
    setColour (juce::Label::textColourId, t);
    setColour (juce::TextButton::textColourOnId, t);
    setColour (juce::TextButton::textColourOffId, t);
    setColour (juce::TextButton::buttonColourId, b);
    setColour (juce::ScrollBar::thumbColourId, h);
    setColour (juce::ScrollBar::backgroundColourId, b);
    setColour (juce::ResizableWindow::backgroundColourId, b);
    setColour (juce::TextEditor::backgroundColourId, b.brighter (0.4f));
    setColour (juce::TextEditor::textColourId, t);
    setColour (juce::PopupMenu::backgroundColourId, b);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, b.brighter (0.75f));
    setColour (juce::PopupMenu::textColourId, t);
    setColour (juce::PopupMenu::highlightedTextColourId, t);
    setColour (juce::PopupMenu::headerTextColourId, t);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::ProgressBar::backgroundColourId, p);
    setColour (juce::ProgressBar::foregroundColourId, h);
    setColour (juce::CaretComponent::caretColourId, h);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, b.brighter (0.75f));
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, t);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, t);
}

void KVJuce_UPB_LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int, int width, int,
                                            bool, int thumbStart, int thumbSize, bool isMouseOver, bool)
{
    // The browser's bars are all vertical: the thumb runs down the bar's width.
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId);

    if (isMouseOver)
        colour = colour.brighter (0.25f);

    g.setColour (colour);
    // The thumb keeps a pixel free on each side, so a bar 10 wide shows a thumb 8 wide.
    g.fillRoundedRectangle ((float) x + 1.0f, (float) thumbStart + 1.0f, (float) max0 (width - 2), (float) max0 (thumbSize - 2), cornerSize);
}

std::unique_ptr<juce::FocusOutline> KVJuce_UPB_LookAndFeel::createFocusOutlineForComponent (juce::Component& component)
{
    // The component's name alone decides: one not called "textbar" gets the line, even if it is a
    // text editor.
    return std::make_unique<juce::FocusOutline> (std::make_unique<FocusOutlineProperties> (component.getName() == "textbar"));
}

void KVJuce_UPB_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool isMouseOverButton, bool isButtonDown)
{
    // The body leaves 2 pixels free on every side, so both dimensions lose 4.
    const auto w = (float) max0 (button.getWidth() - 4), h = (float) max0 (button.getHeight() - 4);
    const auto panel = styleSheet->getPanelColour();

    // Pressed is tested before hovered, because a pressed button normally has the mouse over it as
    // well.
    if (isButtonDown)
        g.setColour (panel.withBrightness (0.1f));
    else if (isMouseOverButton)
        g.setColour (panel.withBrightness (0.3f));
    else
        g.setGradientFill (getBodyGradient (h));

    g.fillRoundedRectangle (2.0f, 2.0f, w, h, cornerSize);
    drawBodyOutline (g, w, h);
}

juce::ColourGradient KVJuce_UPB_LookAndFeel::getBodyGradient (float bodyHeight) const
{
    const auto panel = styleSheet->getPanelColour();
    // Both points share x = 2, which makes the gradient vertical. It ends at the lower edge of a
    // body that starts at y = 2: a body 36 high ends at 38.
    return juce::ColourGradient (panel.withBrightness (0.22f), 2.0f, 0.0f, panel.darker (0.4f), 2.0f, bodyHeight + 2.0f, false);
}

void KVJuce_UPB_LookAndFeel::drawBodyOutline (juce::Graphics& g, float bodyWidth, float bodyHeight) const
{
    g.setColour (styleSheet->getHighlightColour());
    // The outline lies 2 pixels inside the body. For a component 100 wide the body spans 2 to 98
    // and the outline 4 to 96.
    g.drawRoundedRectangle (4.0f, 4.0f, max0 (bodyWidth - 4.0f), max0 (bodyHeight - 4.0f), cornerSize, 2.0f);
}

void KVJuce_UPB_LookAndFeel::drawMidiNoteSlider (juce::Graphics& g, juce::Slider& noteSlider)
{
    const auto width = noteSlider.getWidth(), height = noteSlider.getHeight();
    const auto w = (float) max0 (width - 4), h = (float) max0 (height - 4);

    // Uses the button's gradient and outline, but the fill has square corners.
    g.setGradientFill (getBodyGradient (h));
    g.fillRect (2.0f, 2.0f, w, h);
    drawBodyOutline (g, w, h);

    g.setColour (juce::Colours::white);
    g.setFont (KVJuce_UPB_getOswaldFont());
    // The slider converts its own value to text, so a conversion installed on it decides what is
    // shown. The text is kept to the middle half of the width.
    g.drawText (noteSlider.getTextFromValue (noteSlider.getValue()),
                juce::Rectangle<float> (0.25f * (float) width, 0.0f, 0.5f * (float) width, (float) height),
                juce::Justification::centred, true);
}

juce::Font KVJuce_UPB_LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto base = (float) buttonHeight * buttonFontProportion;
    auto height = base * fontScale;

    // A larger font scale grows the text only while it fits its button on one line; a button
    // not laid out yet has nothing to fit.
    if (fontScale > 1.0f && button.getWidth() > 0 && buttonHeight > 0)
    {
        // The height left between the indents drawButtonText uses: 40 leaves 32, and 10 leaves 4.
        // Both places must apply the same rule.
        const auto textArea = (float) (buttonHeight - 2 * juce::jmin (4, juce::roundToInt ((float) buttonHeight * 0.3f)));
        // The result stays between the unscaled and the scaled height. With a base of 20 and a
        // scale of 1.5, room for 26 gives 26, while room for 15 still gives 20.
        height = juce::jlimit (base, height, juce::jmin (textArea, getFittingTextHeight (button, button.getButtonText(), height)));
    }

    // A row of buttons may share one height, so that its labels read alike.
    if (const auto* shared = button.getProperties().getVarPointer (sharedTextHeightProperty))
        height = juce::jmin (height, (float) *shared);

    return KVJuce_UPB_getOswaldFont().withHeight (height);
}

void KVJuce_UPB_LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // As juce::LookAndFeel_V4 draws it, but smaller rather than cut off in a narrow button.
    const auto font = getTextButtonFont (button, button.getHeight());
    // Fitted once more because getTextButtonFont skips the fit at scales up to 1 and otherwise
    // doesn't go below its base height.
    const auto fitted = font.withHeight (getFittingTextHeight (button, button.getButtonText(), font.getHeight()));
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setFont (fitted);
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // Half the shorter side, as an integer; inside this method it hides the file's constant of the
    // same name.
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (fitted.getHeight() * 0.6f);
    // A side joined to another button gets a smaller indent: with a corner size of 20 it is 7
    // instead of 12. The font height limits both.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button narrower than its two indents shows no text.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

float KVJuce_UPB_LookAndFeel::getFittingTextHeight (const juce::TextButton& button, const juce::String& text, float height)
{
    // The room juce::LookAndFeel_V4::drawButtonText leaves at most for the text.
    const auto indent = 2.0f + (float) juce::jmin (button.getWidth(), button.getHeight()) / 4.0f;
    // A button of 100 by 40 has an indent of 12 on each side and so 76 of room. A text 95 wide at
    // height 30 comes down to 24, since width grows in proportion to height.
    const auto room = (float) button.getWidth() - 2.0f * indent;
    const auto width = KVJuce_UPB_getOswaldFont().withHeight (height).getStringWidthFloat (text);

    // Without room the answer is 1 rather than 0, so callers receive a positive font height.
    if (room <= 0.0f || height <= 0.0f)
        return 1.0f;

    return width > room ? juce::jmax (1.0f, height * room / width) : height;
}

void KVJuce_UPB_LookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW, int imageH,
                                              const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button)
{
    if (image == nullptr || ! image->isValid())
        return;

    if (! button.isEnabled())
        imageOpacity *= 0.3f;

    // Stretches the image to the given rectangle without keeping its proportions.
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (image->getBounds().toFloat(), juce::Rectangle<int> (imageX, imageY, imageW, imageH).toFloat());

    // An opaque overlay replaces the image's own colours, so the plain drawing would be wasted and
    // is left out.
    if (! overlayColour.isOpaque())
    {
        g.setOpacity (imageOpacity);
        g.drawImageTransformed (*image, placement, false);
    }

    // A fully transparent overlay has nothing to add to the plain image.
    if (overlayColour.isTransparent())
        return;

    // Marker colours stand for theme colours, so a derived sheet recolours every icon.
    auto fill = overlayColour;

    // The comparison includes the alpha, so only these exact values are exchanged: red for white,
    // green for a dimmer white, blue for the highlight. Another overlay colour is used as given.
    if (overlayColour == juce::Colour (0xffff0000))
        fill = juce::Colours::white;
    else if (overlayColour == juce::Colour (0xff008000))
        fill = juce::Colours::white.darker (0.25f);
    else if (overlayColour == juce::Colour (0xff0000ff))
        fill = styleSheet->getHighlightColour();

    g.setColour (fill);
    // The true makes the image a mask: its alpha channel is filled with the current colour, and
    // its own colours don't appear.
    g.drawImageTransformed (*image, placement, true);
}

void KVJuce_UPB_LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Only a TextBar has the placeholder fields read below; other editors keep the JUCE
    // background.
    auto* bar = dynamic_cast<TextBar*> (&editor);

    if (bar == nullptr)
    {
        LookAndFeel_V4::fillTextEditorBackground (g, width, height, editor);
        return;
    }

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    // The placeholder is part of the background and uses the editor's font and justification, so
    // it sits much as typed text would. Its alpha of 0x80 is about half.
    if (bar->isEmpty)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
        g.setFont (editor.getFont());
        g.drawText (bar->placeholder, juce::Rectangle<int> (5, 5, max0 (width - 10), max0 (height - 10)),
                    editor.getJustificationType(), true);
    }
}

void KVJuce_UPB_LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                               float, float, juce::Slider& slider)
{
    const auto centre = juce::Point<float> ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    // The halving is done in integers, so a width of 101 gives a radius of 50 - 12 = 38.
    const auto radiusX = (float) (width / 2 - 12), radiusY = (float) (height / 2 - 12);
    const auto start = juce::degreesToRadians (-135.0f);
    // The position runs from 0 to 1 over 270 degrees, with 0.5 pointing straight up. The angles
    // passed in by JUCE are ignored, so a slider with other rotary limits looks the same.
    const auto end = juce::degreesToRadians (position * 270.0f - 135.0f);
    const auto panel = styleSheet->getPanelColour();

    juce::Path track, value;
    // The last argument starts a new sub-path, without which the arc would be joined to the path's
    // previous point.
    track.addCentredArc (centre.x, centre.y, radiusX, radiusY, 0.0f, start, juce::degreesToRadians (135.0f), true);
    value.addCentredArc (centre.x, centre.y, radiusX, radiusY, 0.0f, start, end, true);
    g.setColour (panel.withBrightness (0.28f));
    g.strokePath (track, juce::PathStrokeType (2.0f));
    g.setColour (styleSheet->getHighlightColour());
    g.strokePath (value, juce::PathStrokeType (2.0f));

    const auto w = slider.getWidth(), h = slider.getHeight();
    // Body and cap are measured from the slider's whole size rather than the rectangle passed in.
    // A slider of 120 gets a body of 80 and a cap of 50.
    const juce::Rectangle<float> body (20.0f, 20.0f, (float) max0 (w - 40), (float) max0 (h - 40));
    const juce::Rectangle<float> cap (35.0f, 35.0f, (float) max0 (w - 70), (float) max0 (h - 70));

    g.setColour (panel.withBrightness (0.18f));
    g.fillEllipse (body);
    g.setColour (juce::Colours::black);
    g.drawEllipse (body, 2.0f);

    // Runs vertically from the top of the cap at 35 to its bottom at h - 35.
    g.setGradientFill (juce::ColourGradient (panel.withBrightness (0.28f), 35.0f, 35.0f,
                                             panel.withBrightness (0.22f), 35.0f, (float) (h - 70 + 35), false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::black);
    g.drawEllipse (cap, 2.0f);

    // Places the dot in the ring between cap and body. At a width of 120 the distance is 32.5,
    // halfway between the cap's radius of 25 and the body's 40.
    const auto distance = (float) width / 2.0f - 27.5f;
    const auto tip = centre.getPointOnCircumference (distance, end);
    g.setColour (styleSheet->getHighlightColour());
    // Painted last, so the body doesn't cover the dot.
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (tip));
}

void KVJuce_UPB_LookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                                              const juce::String& textToShow)
{
    // Square bars are left to the JUCE look-and-feel, which draws them as circles.
    if (width == height)
    {
        LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, textToShow);
        return;
    }

    // Half the height as corner radius gives the bar round ends.
    const auto w = (float) width, h = (float) height, corner = h * 0.5f;
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);

    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    g.setColour (foreground);
    g.drawRoundedRectangle (2.0f, 2.0f, max0 (w - 4.0f), max0 (h - 4.0f), corner, 2.0f);

    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path shape;
        shape.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
        // Clips the fill to the bar's shape, since a narrow fill would otherwise stick out of the
        // round end at low progress. The saved state lifts the clip again before the text is
        // drawn.
        g.reduceClipRegion (shape);
        // The limits matter because JUCE also uses values outside 0 to 1 for a bar without a known
        // end: -1 draws no fill and 1.2 a full one.
        g.fillRoundedRectangle (0.0f, 0.0f, (float) juce::jlimit (0.0, 1.0, progress) * w, h, corner);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (styleSheet->getTextFont().withHeight (h * 0.6f));
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

juce::Rectangle<int> KVJuce_UPB_LookAndFeel::getAlertBox (juce::Rectangle<int> area)
{
    // Half the area at scale 1: in 800 by 600 the box is 400 by 300 at 200, 150. At scale 2 it
    // fills the area.
    const auto bw = (int) ((float) area.getWidth() * 0.5f * fontScale);
    const auto bh = (int) ((float) area.getHeight() * 0.5f * fontScale);
    return { area.getX() + (area.getWidth() - bw) / 2, area.getY() + (area.getHeight() - bh) / 2, bw, bh };
}

juce::Image KVJuce_UPB_LookAndFeel::getLogo() const
{
    // Callers test the result with isValid and draw the rest without a logo if it fails.
    return loadImage (resources, logoResource);
}

void KVJuce_UPB_LookAndFeel::drawAlert (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& message)
{
    const auto box = getAlertBox (area);
    const auto bh = (float) box.getHeight();
    // The logo area keeps a ratio of 2.5 to 1: a box 300 high gives 187.5 by 75, placed 15 pixels
    // in from the corner.
    drawAlertBox (g, box, title, message, juce::Rectangle<float> ((float) box.getX() + 15.0f, (float) box.getY() + 15.0f, 0.625f * bh, 0.25f * bh));
}

void KVJuce_UPB_LookAndFeel::drawAlertBox (juce::Graphics& g, juce::Rectangle<int> box, const juce::String& title, const juce::String& message,
                                           juce::Rectangle<float> logoArea)
{
    const auto x = (float) box.getX(), y = (float) box.getY(), bw = (float) box.getWidth(), bh = (float) box.getHeight();

    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (box);

    if (const auto logo = getLogo(); logo.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImage (logo, logoArea, juce::RectanglePlacement::stretchToFit);

    g.setColour (styleSheet->getHighlightColour());
    g.drawRect (box, 2);

    g.setColour (juce::Colours::white);
    const auto oswald = KVJuce_UPB_getOswaldFont();
    // The title may be squeezed to 70 percent of its width to stay on one line. In a box of 400 by
    // 300 at the origin it gets 100, 15, 200, 45.
    drawFittedLines (g, title, { (int) (x + 0.25f * bw), (int) (y + 0.05f * bh), (int) (0.5f * bw), (int) (0.15f * bh) },
                     oswald.withHeight (oswald.getHeight() * 1.35f), 1, 0.7f);

    const auto text = styleSheet->getTextFont();
    // The message may wrap to six lines but isn't squeezed. It ends at 65 percent of the height,
    // which leaves the lower part of the box free.
    drawFittedLines (g, message, { (int) (x + 0.2f * bw), (int) (y + 0.3f * bh), (int) (0.6f * bw), (int) (0.35f * bh) },
                     text.withHeight (text.getHeight() * 1.35f), 6, 1.0f);
}

void KVJuce_UPB_LookAndFeel::drawNotification (juce::Graphics& g, juce::Rectangle<int> area, const juce::String&, const juce::String& message)
{
    const auto box = juce::Rectangle<int> (area.getX() + 20, area.getY() + 20, max0 (area.getWidth() - 40), max0 (area.getHeight() - 40));
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (box);

    // A smaller logo than in an alert, with the same ratio of 2.5 to 1. It is drawn before the
    // message, so text that reaches it stays on top.
    if (const auto logo = getLogo(); logo.isValid())
        g.drawImage (logo, juce::Rectangle<float> ((float) box.getX() + 15.0f, (float) box.getY() + 15.0f,
                                                   0.375f * (float) box.getHeight(), 0.15f * (float) box.getHeight()),
                     juce::RectanglePlacement::stretchToFit);

    // A notice shows its message only: the title is for the alerts.
    g.setColour (juce::Colours::white);
    const auto text = styleSheet->getTextFont();
    drawFittedLines (g, message, box.reduced (20), text.withHeight (text.getHeight() * 1.35f), 6, 1.0f);
}

void KVJuce_UPB_LookAndFeel::drawListRow (int row, juce::Graphics& g, int width, int height, const juce::String& text, bool selected)
{
    // Two pixels larger and started at -1 below, so the fill reaches past all four edges of the
    // row.
    const auto w = max0 (width + 2), h = max0 (height + 2);
    auto colour = row % 2 == 0 ? styleSheet->getPanelColour() : styleSheet->getBackgroundColour();

    // Selection brightens the row's own colour, so even and odd rows still differ while selected.
    g.setColour (selected ? colour.brighter (0.75f) : colour);
    g.fillRect (-1, -1, w, h);
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    // Paints the right end of the row in the scroll bar's background colour: for w = 400, 10
    // pixels from x = 390.
    g.fillRect ((int) (0.975f * (float) w), -1, (int) (0.025f * (float) w), h);

    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (styleSheet->getTextFont());
    // The inset is a share of the width and applies on the left; the text area then reaches to the
    // row's right edge.
    g.drawText (text, (int) ((float) width * rowTextInset), 0, (int) ((1.0f - rowTextInset) * (float) width), height,
                juce::Justification::centredLeft, true);
}

void KVJuce_UPB_LookAndFeel::drawPatchRow (int row, juce::Graphics& g, int width, int height, int textWidth, const juce::String& text, bool selected)
{
    const auto w = (float) max0 (width + 2), h = (float) max0 (height + 2);
    const auto even = row % 2 == 0;
    const auto base = even ? styleSheet->getPanelColour() : styleSheet->getBackgroundColour();
    // The share of the base colour at the gradient's start: even rows begin 30 percent towards
    // white, odd rows 10 percent, and both fade to the plain base at the opposite corner.
    const auto mix = even ? 0.7f : 0.9f;
    // Leaves 5 percent of the height free above and below, which separates the rows, and the right
    // end for the strip.
    const juce::Rectangle<float> body (-1.0f, 0.05f * h, 0.975f * w, 0.9f * h);

    g.setGradientFill (juce::ColourGradient (base.interpolatedWith (juce::Colours::white, 1.0f - mix), 0.0f, 0.0f,
                                             base, (float) width, (float) height, false));
    g.fillRoundedRectangle (body, cornerSize);

    if (selected)
    {
        // Solid white hides the gradient, and the text turns black further down to stay readable
        // on it.
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (body, cornerSize);
    }

    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect ((int) (0.975f * w), -1, (int) (0.025f * w), (int) h);

    g.setColour (selected ? juce::Colours::black : findColour (juce::ListBox::textColourId));
    g.setFont (styleSheet->getTextFont());
    // The text is laid out in textWidth while the background uses width, so a caller can keep part
    // of the row clear of text.
    g.drawText (text, (int) ((float) textWidth * rowTextInset), 0, (int) ((1.0f - rowTextInset) * (float) textWidth), height,
                juce::Justification::centredLeft, true);
}

void KVJuce_UPB_LookAndFeel::drawProgramChangeRow (int row, juce::Graphics& g, int width, int height, const juce::String& patchName,
                                                   const juce::String& slotName, bool selected)
{
    const auto w = max0 (width + 2), h = max0 (height + 2);
    const auto colour = row % 2 == 0 ? styleSheet->getPanelColour() : styleSheet->getBackgroundColour();
    g.setColour (selected ? colour.brighter (0.75f) : colour);
    g.fillRect (-1, -1, w, h);

    const auto textColour = findColour (juce::ListBox::textColourId);
    // A separate copy, so that dimming the patch name leaves the slot name in the normal colour.
    auto nameColour = textColour;

    // An unassigned slot reads dimmed, and dimmer still while selected.
    if (patchName == "Empty")
    {
        nameColour = nameColour.darker (0.4f);

        if (selected)
            nameColour = nameColour.darker (0.4f);
    }

    const auto font = styleSheet->getTextFont();
    // Measured first because the patch name gets what the slot name leaves: a slot name 50 wide
    // reserves 60.
    const auto slotWidth = std::ceil (font.getStringWidthFloat (slotName));
    const auto inset = (int) ((float) width * rowTextInset);

    g.setFont (font);
    g.setColour (nameColour);
    g.drawFittedText (patchName, inset, 0, (int) ((1.0f - rowTextInset) * (float) width - slotWidth * 1.2f), height,
                      juce::Justification::centredLeft, 1);
    g.setColour (textColour);
    // Taking the inset off twice gives the right-aligned slot name the same margin as the patch
    // name has on the left.
    g.drawText (slotName, inset, 0, (int) ((1.0f - 2.0f * rowTextInset) * (float) width), height, juce::Justification::centredRight, true);
}

// JUCE looks for the nearest look-and-feel up the component's parents. The result is null if that
// one is of another class, so callers have to test it, as the list's row painting does.
KVJuce_UPB_LookAndFeel* findBrowserLookAndFeel (juce::Component& component)
{
    return dynamic_cast<KVJuce_UPB_LookAndFeel*> (&component.getLookAndFeel());
}

} // namespace tarnex_forms
} // namespace korvane::gui

/*
 * Gives the framework's components their shared dark style. The constructor registers the palette
 * under JUCE's colour ids, and the drawing methods mostly read them back through the component's
 * findColour, so a single component can override a colour without a new look. Text sizes follow
 * the height of the control through getTextFont. The remaining shapes are computed from the bounds
 * passed in, with lower limits that keep small controls legible, and the methods keep no state
 * between calls.
 */
#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
namespace
{
juce::Colour c (juce::uint32 argb) { return juce::Colour (argb); }
} // namespace

GlobalLookAndFeel::GlobalLookAndFeel()
{
    const auto background = c (Palette::background), panel = c (Palette::panel), well = c (Palette::well);
    const auto text = c (Palette::text), accent = c (Palette::accent), outline = c (Palette::outline);

    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::DocumentWindow::textColourId, text);

    setColour (juce::TextButton::buttonColourId, panel.brighter (0.08f));
    setColour (juce::TextButton::buttonOnColourId, accent);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    // This id serves as the general outline colour: buttons, tick boxes and popup menus below read
    // it too, so changing it affects more than drop-downs.
    setColour (juce::ComboBox::outlineColourId, outline);

    setColour (juce::Label::textColourId, text);
    setColour (juce::Label::backgroundWhenEditingColourId, well);
    setColour (juce::Label::textWhenEditingColourId, text);
    setColour (juce::Label::outlineWhenEditingColourId, accent);

    setColour (juce::TextEditor::backgroundColourId, well);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.35f));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextEditor::outlineColourId, outline);
    setColour (juce::TextEditor::focusedOutlineColourId, accent);
    setColour (juce::CaretComponent::caretColourId, accent);

    setColour (juce::ComboBox::backgroundColourId, well);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::arrowColourId, accent);
    setColour (juce::ComboBox::buttonColourId, panel);
    setColour (juce::ComboBox::focusedOutlineColourId, accent);

    setColour (juce::PopupMenu::backgroundColourId, panel);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha (0.85f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::PopupMenu::headerTextColourId, c (Palette::dimText));

    setColour (juce::ToggleButton::textColourId, text);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::ToggleButton::tickDisabledColourId, outline);

    setColour (juce::ProgressBar::backgroundColourId, well);
    setColour (juce::ProgressBar::foregroundColourId, accent);

    setColour (juce::Slider::thumbColourId, accent);
    setColour (juce::Slider::trackColourId, accent.withAlpha (0.7f));
    setColour (juce::Slider::backgroundColourId, well);
    setColour (juce::Slider::rotarySliderFillColourId, accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, well.brighter (0.15f));
    setColour (juce::Slider::textBoxTextColourId, text);

    setColour (juce::ScrollBar::thumbColourId, accent);
    setColour (juce::ListBox::backgroundColourId, well);
    setColour (juce::TooltipWindow::backgroundColourId, panel);
    setColour (juce::TooltipWindow::textColourId, text);
    setColour (juce::TooltipWindow::outlineColourId, accent);
    setColour (juce::AlertWindow::backgroundColourId, panel);
    setColour (juce::AlertWindow::textColourId, text);
    setColour (juce::AlertWindow::outlineColourId, outline);
}

// The font list is searched once, on the first call, and the answer is kept for the life of the
// process; a typeface installed later is not noticed.
juce::Font GlobalLookAndFeel::getTextFont (float height, bool bold)
{
    // A face name the system does not know would be measured and drawn with different
    // fallbacks (text fields then clip their descenders): use the default face instead.
    static const bool haveSintony = juce::Font::findAllTypefaceNames().contains ("Sintony");
    const auto style = bold ? juce::Font::bold : juce::Font::plain;
    return haveSintony ? juce::Font ("Sintony", height, style) : juce::Font (height, style);
}

void GlobalLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool isMouseOverButton, bool isButtonDown)
{
    // The half pixel inset puts the middle of the one pixel outline on pixel centres, which keeps
    // its straight edges sharp and inside the button.
    auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = juce::jmin (4.0f, area.getHeight() * 0.25f);
    // Keyboard focus shows as a slightly stronger colour. The argument true also counts focus held
    // by a child component.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.2f : 1.0f);

    // The order sets the priority: a disabled button shows neither press nor hover, and a pressed
    // one, which is usually also under the mouse, shows the press.
    if (! button.isEnabled())
        base = base.withMultipliedAlpha (0.5f);
    else if (isButtonDown)
        base = base.darker (0.25f);
    else if (isMouseOverButton)
        base = base.brighter (0.12f);

    g.setGradientFill (juce::ColourGradient (base.brighter (0.1f), 0.0f, area.getY(),
                                             base.darker (0.2f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);

    // The light line along the top edge disappears while the button is down, so it looks pushed
    // in. It stops short of the rounded corners at both ends.
    g.setColour (juce::Colours::white.withAlpha (isButtonDown ? 0.0f : 0.06f));
    g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + corner, area.getRight() - corner);

    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

juce::Font GlobalLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button's height, up to 18: a 30 pixel button gets size 15, and from 36 pixels on
    // the size stays at 18.
    return getTextFont (juce::jmin (18.0f, (float) buttonHeight * 0.5f), true);
}

void GlobalLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (juce::Rectangle<float> ((float) width, (float) height), 3.0f);
}

void GlobalLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor has no outline at all, only its background.
    if (! editor.isEnabled())
        return;

    // A read-only editor can hold the focus, for instance to copy text, but keeps the plain
    // outline because typing has no effect there.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f), 3.0f, focused ? 1.5f : 1.0f);
}

juce::Font GlobalLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // A box 30 pixels high gets size 16.5; the limit of 18 is reached at about 33 pixels.
    return getTextFont (juce::jmin (18.0f, (float) box.getHeight() * 0.55f));
}

// The button state and button rectangle that JUCE passes are ignored: the arrow is placed from the
// box's width and height alone.
void GlobalLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int, int, int, int, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (box.findColour (box.hasKeyboardFocus (true) ? juce::ComboBox::focusedOutlineColourId
                                                             : juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    const auto arrowSize = juce::jmin (10.0f, (float) height * 0.3f);
    // The arrow's centre lies half the box's height from the right edge. For a box of 240 by 32
    // that is x 224, y 16, with an arrow 9.6 pixels wide.
    const auto centre = juce::Point<float> ((float) width - (float) height * 0.5f, (float) height * 0.5f);
    juce::Path arrow;
    // Two corners above the centre and one below it make the triangle point down.
    arrow.addTriangle (centre.x - arrowSize * 0.5f, centre.y - arrowSize * 0.25f,
                       centre.x + arrowSize * 0.5f, centre.y - arrowSize * 0.25f,
                       centre.x, centre.y + arrowSize * 0.35f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 1.0f : 0.4f));
    g.fillPath (arrow);
}

void GlobalLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // No component is passed in here, so the colours come from this look-and-feel itself.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height);
}

juce::Font GlobalLookAndFeel::getPopupMenuFont()
{
    return getTextFont (17.0f);
}

// The box is drawn in either state, and the tick is laid over it. The two unnamed flags, for hover
// and press, have no effect on the drawing.
void GlobalLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);
    g.setColour (juce::Colour (Palette::well));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (component.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);

    if (! ticked)
        return;

    juce::Path tick;
    // The points are fractions of the box, so the tick scales with it. In a 20 by 20 box at the
    // origin it runs from (4.4, 10) down to (8.4, 15) and up to (16, 5), with a stroke 2.4 wide.
    tick.startNewSubPath (box.getX() + w * 0.22f, box.getCentreY());
    tick.lineTo (box.getX() + w * 0.42f, box.getBottom() - h * 0.25f);
    tick.lineTo (box.getRight() - w * 0.2f, box.getY() + h * 0.25f);
    g.setColour (component.findColour (isEnabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId));
    g.strokePath (tick, juce::PathStrokeType (juce::jmax (1.5f, w * 0.12f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void GlobalLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                         double progress, const juce::String& textToShow)
{
    const auto area = juce::Rectangle<float> ((float) width, (float) height);
    // Half the height as the corner size gives the bar semicircular ends.
    const auto corner = area.getHeight() * 0.5f;
    g.setColour (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.fillRoundedRectangle (area, corner);

    // Anything outside 0 to 1 counts as unknown progress. A NaN fails both comparisons and ends up
    // there as well.
    if (progress >= 0.0 && progress <= 1.0)
    {
        // The filled part is never narrower than the bar is high, since its round ends would not
        // fit otherwise. On a bar of 200 by 20, a progress of 0.05 would be 10 pixels wide and is
        // drawn as 20; even 0 shows a round dot.
        const auto filled = area.withWidth (juce::jmax (area.getHeight(), area.getWidth() * (float) progress));
        const auto accent = bar.findColour (juce::ProgressBar::foregroundColourId);
        g.setGradientFill (juce::ColourGradient (accent.brighter (0.2f), 0.0f, 0.0f, accent.darker (0.2f), 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (filled, corner);
    }
    else
    {
        // Unknown progress: a sweeping band.
        const auto phase = (float) std::fmod (juce::Time::getMillisecondCounterHiRes() * 0.001, 1.0);
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId).withAlpha (0.7f));
        // The phase runs from 0 to 1 each second. The band is a quarter of the bar wide and
        // travels from -0.25 to 1.0 of its width, so it enters from beyond the left end and has
        // left at the right before it starts again.
        g.fillRoundedRectangle (area.withWidth (area.getWidth() * 0.25f).withX (area.getWidth() * (phase * 1.25f - 0.25f)), corner);
        // Asking for the next repaint from within this one keeps the band moving even when the
        // progress value does not change.
        bar.repaint();
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colour (Palette::text));
        g.setFont (getTextFont ((float) height * 0.6f, true));
        g.drawText (textToShow, area, juce::Justification::centred, false);
    }
}

// The position arrives as a proportion from 0 to 1 and the angles in radians, clockwise from the
// top. One angle, computed here, drives both the value arc and the pointer, so they agree.
void GlobalLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (2.0f);
    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    const auto centre = bounds.getCentre();
    const auto track = juce::jmax (2.0f, radius * 0.11f);
    // A stroke is centred on its path, so the arc is pulled in by half its thickness. With a
    // radius of 40 the track is 4.4 wide and the arc lies at 37.8, which puts the outer edge at 40
    // again.
    const auto arcRadius = radius - track * 0.5f;
    // With a start of 1.2 pi and an end of 2.8 pi, position 0.5 gives 2 pi, which points straight
    // up.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto accent = slider.findColour (juce::Slider::rotarySliderFillColourId).withMultipliedAlpha (slider.isEnabled() ? 1.0f : 0.4f);

    juce::Path background, value;
    background.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
    const juce::PathStrokeType stroke (track, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    // The full arc goes first, and the value arc then covers its beginning.
    g.strokePath (background, stroke);
    g.setColour (accent);
    g.strokePath (value, stroke);

    // The knob body: a soft shadow, a brushed cap lit from above, a pointer line.
    const auto bodyRadius = radius - track * 2.2f;
    const auto body = juce::Rectangle<float> (bodyRadius * 2.0f, bodyRadius * 2.0f).withCentre (centre);
    juce::Path bodyPath;
    bodyPath.addEllipse (body);
    // The shadow needs a path rather than an ellipse call, and has to be drawn before the body
    // that covers its middle. Its size and offset grow with the knob.
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), (int) juce::jmax (3.0f, bodyRadius * 0.3f), { 0, (int) juce::jmax (1.0f, bodyRadius * 0.08f) })
        .drawForPath (g, bodyPath);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4b4a), centre.x, body.getY(),
                                             juce::Colour (0xff1c1d1c), centre.x, body.getBottom(), false));
    g.fillPath (bodyPath);
    // A second, slightly smaller disc with a flatter gradient leaves the first visible as a rim
    // around it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3b3a), centre.x, body.getY() + bodyRadius * 0.2f,
                                             juce::Colour (0xff262726), centre.x, body.getBottom() - bodyRadius * 0.2f, false));
    g.fillEllipse (body.reduced (bodyRadius * 0.12f));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (body.reduced (0.5f), 1.0f);

    juce::Path pointer;
    const auto pointerWidth = juce::jmax (2.0f, bodyRadius * 0.12f);
    // The pointer is built around the origin, pointing up: it reaches from 0.88 to 0.43 of the
    // body radius above the centre.
    pointer.addRoundedRectangle (-pointerWidth * 0.5f, -bodyRadius * 0.88f, pointerWidth, bodyRadius * 0.45f, pointerWidth * 0.5f);
    g.setColour (juce::Colour (Palette::text));
    // The rotation must come before the move. The other way round, the pointer would swing about
    // the component's corner instead of the knob's centre.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
}

void GlobalLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Bars and sliders with two or three values keep the V4 drawing; the code below handles a
    // single thumb and so ignores the minimum and maximum positions.
    if (style != juce::Slider::LinearVertical && style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto vertical = style == juce::Slider::LinearVertical;
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    // The slot's thickness is 12 percent of the size across the slider, at least 3 pixels: a
    // vertical slider 40 pixels wide gets 4.8.
    const auto slot = juce::jmax (3.0f, (vertical ? area.getWidth() : area.getHeight()) * 0.12f);
    const auto trackArea = vertical ? area.withSizeKeepingCentre (slot, area.getHeight())
                                    : area.withSizeKeepingCentre (area.getWidth(), slot);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (trackArea, slot * 0.5f);

    // The slider position is a pixel coordinate, not a proportion. A vertical slider has its low
    // end at the bottom, so the fill runs from the position down; a horizontal one is filled from
    // the left up to it.
    const auto filled = vertical ? trackArea.withTop (sliderPos) : trackArea.withRight (sliderPos);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (filled, slot * 0.5f);

    // The cap: a ridged block across the slot.
    const auto capLength = juce::jmax (8.0f, (vertical ? area.getWidth() : area.getHeight()) * 0.9f);
    const auto capDepth = juce::jmax (6.0f, capLength * 0.45f);
    // The cap is centred on the position, with its long side across the slot. In a vertical slider
    // 40 pixels wide it measures 36 by 16.2.
    const auto cap = vertical ? juce::Rectangle<float> (capLength, capDepth).withCentre ({ area.getCentreX(), sliderPos })
                              : juce::Rectangle<float> (capDepth, capLength).withCentre ({ sliderPos, area.getCentreY() });
    juce::Path capPath;
    capPath.addRoundedRectangle (cap, 3.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 6, { 0, 2 }).drawForPath (g, capPath);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff505150), cap.getX(), cap.getY(),
                                             juce::Colour (0xff202120), cap.getX(), cap.getBottom(), false));
    g.fillPath (capPath);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The line marks the exact position in the middle of the cap, 2 pixels thick and 3 short of
    // the cap at both ends.
    if (vertical)
        g.fillRect (cap.withSizeKeepingCentre (cap.getWidth() - 6.0f, 2.0f));
    else
        g.fillRect (cap.withSizeKeepingCentre (2.0f, cap.getHeight() - 6.0f));
}

void GlobalLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border, juce::ResizableWindow&)
{
    g.setColour (juce::Colour (Palette::outline));
    // The top border's thickness is used for the four sides, and a window reporting no border
    // still gets a line of one pixel.
    g.drawRect (0, 0, w, h, juce::jmax (1, border.getTop()));
}

void GlobalLookAndFeel::drawRaisedBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Shadow, fill and outline share one path, so their corners match. The shadow spreads past the
    // given area, further below than above because of its offset, so a caller has to leave room
    // around the box or it is cut off at the component's edge.
    juce::Path box;
    box.addRoundedRectangle (area, cornerSize);
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 18, { 0, 6 }).drawForPath (g, box);

    g.setGradientFill (juce::ColourGradient (juce::Colour (Palette::panel).brighter (0.06f), 0.0f, area.getY(),
                                             juce::Colour (Palette::panel).darker (0.15f), 0.0f, area.getBottom(), false));
    g.fillPath (box);
    g.setColour (juce::Colour (Palette::outline));
    g.strokePath (box, juce::PathStrokeType (1.0f));
}

} // namespace korvane::gui

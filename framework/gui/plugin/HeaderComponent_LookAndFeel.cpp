/*
 * Draws the header and footer controls over a band painted by the static drawStrip. The
 * constructor sets default colours that the drawing methods look up through the component, so a
 * single control can override them. Buttons and bar sliders share one shape, a rectangle whose
 * corner radius is half its height; icon buttons and other slider styles take separate paths.
 */
#include "gui/plugin/HeaderComponent_LookAndFeel.h"

namespace korvane::gui
{
inline namespace core_forms
{

HeaderComponent_LookAndFeel::HeaderComponent_LookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2c2d2c));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::accent));
    setColour (juce::Slider::backgroundColourId, juce::Colour (Palette::well));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (Palette::displayText));
    // The text box has no outline or fill of its own, so the pill from drawLinearSlider shows
    // through behind the number.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
}

void HeaderComponent_LookAndFeel::drawStrip (juce::Graphics& g, juce::Rectangle<int> area, bool isHeader)
{
    const auto top = juce::Colour (isHeader ? 0xff2a2b2a : 0xff242524), bottom = juce::Colour (isHeader ? 0xff181918 : 0xff151615);
    // The gradient runs from the area's own top to its bottom, so it looks the same wherever the
    // strip is placed.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) area.getY(), bottom, 0.0f, (float) area.getBottom(), false));
    g.fillRect (area);

    // Fine horizontal brushing.
    g.setColour (juce::Colours::white.withAlpha (0.015f));
    // Every third row, starting two below the top: a strip 40 high at y = 0 gets rows 2, 5 and so
    // on to 38, which makes 13 lines.
    for (int y = area.getY() + 2; y < area.getBottom(); y += 3)
        g.drawHorizontalLine (y, (float) area.getX(), (float) area.getRight());

    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawHorizontalLine (area.getY(), (float) area.getX(), (float) area.getRight());
}

void HeaderComponent_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                        bool isMouseOverButton, bool isButtonDown)
{
    // Forwarding gives an icon button the same glow whichever of the two methods is called for it.
    if (dynamic_cast<juce::DrawableButton*> (&button) != nullptr)
    {
        // Icon buttons stay flat; the icon carries the state.
        drawDrawableButton (g, static_cast<juce::DrawableButton&> (button), isMouseOverButton, isButtonDown);
        return;
    }

    // The half-pixel inset keeps the outline, 1 wide, within the button's bounds. Half the height
    // as corner radius makes the ends semicircles.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = area.getHeight() * 0.5f;
    auto base = button.getToggleState() ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;

    // Pressed is tested first because a pressed button normally has the mouse over it too.
    if (isButtonDown)
        base = base.darker (0.2f);
    else if (isMouseOverButton)
        base = base.brighter (0.15f);

    // Disabling fades the fill alone; the outline keeps its strength.
    g.setColour (base.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void HeaderComponent_LookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isMouseOverButton, bool isButtonDown)
{
    // Icon buttons are flat: a soft round glow under the mouse, the icon itself carries the state.
    if (isMouseOverButton || isButtonDown)
    {
        const auto area = button.getLocalBounds().toFloat();
        // The shorter side is the diameter, so the glow stays a circle: a button of 48 by 24 gets
        // one of 24 in its centre.
        const auto d = juce::jmin (area.getWidth(), area.getHeight());
        g.setColour (juce::Colours::white.withAlpha (isButtonDown ? 0.12f : 0.07f));
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (area.getCentre()));
    }
}

juce::Font HeaderComponent_LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return getTextFont ((float) buttonHeight * 0.5f, true);
}

void HeaderComponent_LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto area = button.getLocalBounds();

    // A missing property reads as false, and the text is then centred over the full width. A
    // button 30 high gives up 24 at the left; the multiplication must come first, since 4 / 5
    // alone is 0 in integers.
    if ((bool) button.getProperties()["iconLeft"])
        area.removeFromLeft (area.getHeight() * 4 / 5);

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // A quarter of the height stays free at either side, and a long text is squeezed or shortened
    // to fit one line.
    g.drawFittedText (button.getButtonText(), area.reduced (area.getHeight() / 4, 0), juce::Justification::centred, 1);
}

void HeaderComponent_LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                                    float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the bar style becomes a pill; the base class draws the others.
    if (style != juce::Slider::LinearBar)
    {
        GlobalLookAndFeel::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (0.5f);
    const auto corner = area.getHeight() * 0.5f;
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (area, corner, 1.0f);

    // The value as a lit line along the bottom of the pill.
    const auto line = area.reduced (corner, 0.0f).removeFromBottom (juce::jmax (2.0f, area.getHeight() * 0.08f)).translated (0.0f, -2.0f);
    g.setColour (juce::Colour (Palette::accent).withAlpha (0.85f));
    // The limit keeps the line within that span. For a slider 100 by 30 at x = 0 the span is 15 to
    // 85: a sliderPos of 5 gives no width, 50 gives 35, and 90 gives the full 70.
    g.fillRoundedRectangle (line.withRight (juce::jlimit (line.getX(), line.getRight(), sliderPos)), 1.0f);
}

juce::Label* HeaderComponent_LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = GlobalLookAndFeel::createSliderTextBox (slider);
    // The box may be created before the slider has a size, so the height counts as at least 10:
    // that gives a font of 5.5, while a height of 20 gives 11.
    label->setFont (getTextFont ((float) juce::jmax (10, slider.getHeight()) * 0.55f, true));
    label->setJustificationType (juce::Justification::centred);
    return label;
}

} // namespace core_forms
} // namespace korvane::gui

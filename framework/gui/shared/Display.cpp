/*
 * Paints a slider as a lit text display and replaces the base slider's mouse handling with its
 * own. A press records the value and position, and later drags are measured from there, so
 * rounding does not build up between events. Drag and wheel both limit the result to the range and
 * notify synchronously.
 */
#include "gui/shared/Display.h"

#include "gui/shared/GlobalLookAndFeel.h"

#include <cmath>

namespace korvane::gui
{

Display::Display()
{
    setSliderStyle (juce::Slider::LinearBarVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 127.0, 1.0);
}

juce::String Display::getDisplayText (double value) const
{
    // juce::Slider's text conversion is not const, though it changes nothing.
    return const_cast<Display*> (this)->getTextFromValue (value);
}

void Display::mouseDown (const juce::MouseEvent& e)
{
    valueAtPress = getValue();
    pressY = e.getPosition().y;
}

void Display::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggable || ! isEnabled())
        return;

    // Upward movement raises the value because y grows downwards. Pressed at y 100 with value 60
    // and dragged to y 75, it is 60 + 2.5, cut to 62.
    const auto wanted = valueAtPress + (double) (pressY - e.getPosition().y) / pixelsPerStep;
    setValue (std::trunc (juce::jlimit (getMinimum(), getMaximum(), wanted)), juce::sendNotificationSync);
}

void Display::mouseUp (const juce::MouseEvent&) {}

void Display::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // An unused wheel event goes to Component's version, not Slider's, so it can reach a parent
    // such as a scrolling view.
    if (! draggable || ! isEnabled() || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // One event moves the value by exactly 1, however large its delta.
    const auto step = wheel.deltaY > 0.0f ? 1.0 : -1.0;
    setValue (juce::jlimit (getMinimum(), getMaximum(), getValue() + step), juce::sendNotificationSync);
}

void Display::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    const auto corner = juce::jmin (4.0f, area.getHeight() * 0.2f);

    // Dark glass with a faint top reflection.
    g.setGradientFill (juce::ColourGradient (juce::Colour (Palette::well).brighter (0.08f), 0.0f, area.getY(),
                                             juce::Colour (Palette::well), 0.0f, area.getCentreY(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area, corner, 1.0f);

    const auto text = getDisplayText (getValue());
    const auto font = GlobalLookAndFeel::getTextFont (juce::jmax (6.0f, area.getHeight() * 0.62f), true);
    const auto lit = juce::Colour (Palette::displayText).withMultipliedAlpha (isEnabled() ? 1.0f : 0.4f);
    g.setFont (font);

    // The glow: the text blurred by drawing it faintly around its place.
    g.setColour (lit.withAlpha (0.12f));
    for (auto offset : { juce::Point<float> (-1.0f, 0.0f), { 1.0f, 0.0f }, { 0.0f, -1.0f }, { 0.0f, 1.0f } })
        g.drawText (text, area.translated (offset.x, offset.y).reduced (3.0f, 0.0f), juce::Justification::centred, false);

    g.setColour (lit);
    g.drawText (text, area.reduced (3.0f, 0.0f), juce::Justification::centred, false);
}

} // namespace korvane::gui

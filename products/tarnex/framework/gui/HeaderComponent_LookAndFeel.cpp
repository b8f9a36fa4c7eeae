/*
 * Recolours the inherited look for a header or footer strip and redraws its text buttons and
 * knobs. The constructor hands a StyleSheet to the base class, then derives the colour scheme,
 * popup-menu colours and slider colours from it and from stripText. At paint time JUCE calls the
 * draw methods with the widget to be drawn. They keep no state between calls and take their
 * colours from the style sheet or from the widget's own colour lookup.
 */
#include "tarnex/framework/gui/HeaderComponent_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

HeaderComponent_LookAndFeel::StyleSheet::StyleSheet()
{
    highlightColour = 0xfffe5000;
    backgroundColour = 0xff2b2b2b;
    panelColour = 0xff383838;
    lightColour = 0xffe3e3e3;
}

juce::Font HeaderComponent_LookAndFeel::StyleSheet::getTextFont() const
{
    return juce::Font ("Sintony", 29.0f, juce::Font::plain);
}

HeaderComponent_LookAndFeel::HeaderComponent_LookAndFeel() : KVJuce_UPB_LookAndFeel (std::make_unique<StyleSheet>())
{
    const auto background = styleSheet->getBackgroundColour();
    const juce::Colour text (stripText);

    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    // Starts from the current scheme so that slots not listed below keep their colours.
    Scheme scheme = getCurrentColourScheme();
    for (const auto id : { Scheme::windowBackground, Scheme::widgetBackground, Scheme::menuBackground, Scheme::defaultFill })
        scheme.setUIColour (id, background);
    for (const auto id : { Scheme::outline, Scheme::defaultText, Scheme::highlightedText, Scheme::highlightedFill, Scheme::menuText })
        scheme.setUIColour (id, text);
    // LookAndFeel_V4 resets its standard colour IDs whenever a scheme is set, so the setColour
    // calls below have to come after this one or they would be overwritten.
    setColourScheme (scheme);

    setColour (juce::PopupMenu::backgroundColourId, background);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, background.brighter (0.75f));
    for (const auto id : { juce::PopupMenu::textColourId, juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::headerTextColourId })
        setColour (id, styleSheet->getTextColour());

    setColour (juce::Slider::thumbColourId, text);
    setColour (juce::Slider::textBoxTextColourId, text);
    // Zero alpha, so a juce::DrawableButton that is switched on gets no filled background.
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00ffffff));
}

void HeaderComponent_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                        bool isMouseOverButton, bool isButtonDown)
{
    KVJuce_UPB_LookAndFeel::drawButtonBackground (g, button, colour, isMouseOverButton, isButtonDown);

    // The tint goes over the finished body but under the text, which JUCE draws in a later call.
    if (button.getToggleState())
    {
        g.setColour (juce::Colour (styleSheet->highlightColour).withAlpha (0.45f));
        g.fillRoundedRectangle (button.getLocalBounds().toFloat().reduced (4.0f), 6.0f);
    }
}

juce::Font HeaderComponent_LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return KVJuce_UPB_getOswaldFont().withHeight ((float) buttonHeight * 0.5f);
}

void HeaderComponent_LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto area = button.getLocalBounds();
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // The side margin grows with the height: an 80 by 30 button loses 30 / 4 = 7 pixels on each
    // side, leaving 66 for a single line of text.
    g.drawFittedText (button.getButtonText(), area.reduced (area.getHeight() / 4, 0), juce::Justification::centred, 1);
}

void HeaderComponent_LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto box = juce::Rectangle<int> (x, y, width, height).toFloat();
    // The shorter side sets the radius, less 2 pixels to make room for the arc's stroke: a 60 by
    // 40 box gives 40 * 0.5 - 2 = 18. A box 4 pixels or less across gives 0, and nothing is drawn.
    const auto radius = juce::jmax (0.0f, juce::jmin (box.getWidth(), box.getHeight()) * 0.5f - 2.0f);

    if (radius <= 0.0f)
        return;

    const auto centre = box.getCentre();
    // sliderPos is a proportion from 0 to 1, so 0.5 points halfway between the two end angles.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto lit = slider.findColour (juce::Slider::thumbColourId).withMultipliedAlpha (slider.isEnabled() ? 1.0f : 0.5f);
    const auto arcThickness = juce::jmax (1.5f, radius * 0.15f);

    g.setColour (styleSheet->getBackgroundColour().darker (0.4f));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));

    juce::Path track, value;
    // Both arcs share centre, radius and start angle, so the lit one lies exactly over the track
    // and covers it up to the current angle.
    track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, angle, true);
    const juce::PathStrokeType stroke (arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (styleSheet->getPanelColour().brighter (0.3f));
    g.strokePath (track, stroke);
    g.setColour (lit);
    g.strokePath (value, stroke);

    const auto tip = centre.getPointOnCircumference (radius * 0.55f, angle);
    // The pointer is drawn in the lit colour still set from the value arc.
    g.drawLine ({ centre, tip }, arcThickness);
}

} // namespace tarnex_forms
} // namespace korvane::gui

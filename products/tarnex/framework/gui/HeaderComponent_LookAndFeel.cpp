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
    Scheme scheme = getCurrentColourScheme();
    for (const auto id : { Scheme::windowBackground, Scheme::widgetBackground, Scheme::menuBackground, Scheme::defaultFill })
        scheme.setUIColour (id, background);
    for (const auto id : { Scheme::outline, Scheme::defaultText, Scheme::highlightedText, Scheme::highlightedFill, Scheme::menuText })
        scheme.setUIColour (id, text);
    setColourScheme (scheme);

    setColour (juce::PopupMenu::backgroundColourId, background);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, background.brighter (0.75f));
    for (const auto id : { juce::PopupMenu::textColourId, juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::headerTextColourId })
        setColour (id, styleSheet->getTextColour());

    setColour (juce::Slider::thumbColourId, text);
    setColour (juce::Slider::textBoxTextColourId, text);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00ffffff));
}

} // namespace tarnex_forms
} // namespace korvane::gui

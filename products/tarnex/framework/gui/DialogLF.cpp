/*
 * Gives dialogs their colours, fonts and button shape. The constructor fills JUCE's colour table
 * from two shades, base and accent, and the overrides are called by JUCE as it lays out and paints
 * the components.
 */
#include "tarnex/framework/gui/DialogLF.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

DialogLF::DialogLF()
{
    setColour (juce::ComboBox::backgroundColourId, base);
    setColour (juce::ListBox::backgroundColourId, base);
    setColour (juce::ComboBox::buttonColourId, base);
    // Menus sit just above the base shade, while the highlighted row is brightened ten times as
    // much to stand out.
    setColour (juce::PopupMenu::backgroundColourId, base.brighter (0.03f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, base.brighter (0.3f));
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, base.brighter (0.03f));
    setColour (juce::ScrollBar::thumbColourId, accent);
}

juce::Font DialogLF::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font ("Oswald", 24.0f, juce::Font::plain);
}

juce::Font DialogLF::getLabelFont (juce::Label&)
{
    return juce::Font ("Oswald", 24.0f, juce::Font::plain);
}

juce::Font DialogLF::getComboBoxFont (juce::ComboBox& box)
{
    // The text follows the box: one 30 pixels high gets a font height of 30.
    return juce::Font ("Oswald", (float) box.getHeight(), juce::Font::plain);
}

juce::Font DialogLF::getPopupMenuFont()
{
    return juce::Font ("Sintony", juce::Font().getHeight(), juce::Font::plain);
}

void DialogLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                     bool isHighlighted, bool isDown)
{
    const auto area = button.getLocalBounds().toFloat();

    // Pressed is tested first because a pressed button is usually highlighted as well.
    if (isDown)
        g.setColour (colour.withBrightness (0.1f));
    else if (isHighlighted)
        g.setColour (colour.withBrightness (0.3f));
    else
    {
        // The gradient ends in the button's own colour darkened per channel, so 200 becomes 142,
        // with its alpha unchanged.
        const auto scale = [] (juce::uint8 c) { return (juce::uint8) (int) ((float) c / 1.4f); };
        const juce::Colour bottom (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
        g.setGradientFill (juce::ColourGradient (colour.withBrightness (0.22f), 0.0f, 0.0f, bottom, 0.0f, area.getHeight(), false));
    }

    g.fillRoundedRectangle (area, 3.0f);
    // Buttons borrow the combo box outline, so changing that colour here affects both.
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

} // namespace tarnex_forms
} // namespace korvane::gui

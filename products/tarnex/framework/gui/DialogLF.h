#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The look of the settings dialogue: dark drop-downs and lists on the base colour, white
    button texts, orange scroll-bar thumbs, Oswald for buttons, labels and drop-downs. */
class DialogLF : public juce::LookAndFeel_V4
{
public:
    DialogLF();

    const juce::Colour accent { 0xfffe5000 };
    const juce::Colour base { 0xff1f201f };

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getPopupMenuFont() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
};

} // namespace tarnex_forms
} // namespace korvane::gui

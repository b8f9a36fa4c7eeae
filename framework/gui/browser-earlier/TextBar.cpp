/*
 * Sets up a styled text editor whose change notification drives its display: typing and clearing
 * both lead to refreshDisplay, which keeps isEmpty in step with the text.
 */
#include "gui/browser-earlier/TextBar.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

TextBar::TextBar (bool withClearButton, const ResourceLookup& resources) : withClear (withClearButton)
{
    setFont (KVJuce_UPB_getSintonyFont());
    setMultiLine (true, true);
    setIndents (10, 4);
    onTextChange = [this] { refreshDisplay(); };
    onEscapeKey = [this] { giveAwayKeyboardFocus(); };
    // Although the field is multi-line, return does not start a new line by default and arrives
    // here.
    onReturnKey = [this] { giveAwayKeyboardFocus(); };

    if (withClear)
    {
        // Marker overlay colours: the browser look-and-feel draws them as white, light grey
        // and the accent.
        const auto icon = loadImage (resources, "exit_icon_png");
        clearButton.setImages (false, true, true,
                               icon, 1.0f, juce::Colour (0xffff0000),
                               icon, 1.0f, juce::Colour (0xff008000),
                               icon, 1.0f, juce::Colour (0xff0000ff));
        // The true argument sends the change notification; without it isEmpty would stay false
        // after clearing.
        clearButton.onClick = [this] { setText ({}, true); };
        addAndMakeVisible (clearButton);
    }
}

void TextBar::setPlaceholder (const juce::String& text)
{
    placeholder = " " + text;
    repaint();
}

void TextBar::refreshDisplay()
{
    applyFontToAllText (getFont(), true);
    isEmpty = getText().isEmpty();
    repaint();
}

void TextBar::resized()
{
    juce::TextEditor::resized();

    // A 200 x 30 field puts the button at 170, 6 with size 20 x 18.
    if (withClear)
        clearButton.setBounds (getLocalBounds().toFloat().getProportion (juce::Rectangle<float> (0.85f, 0.2f, 0.1f, 0.6f)).toNearestInt());
}

} // namespace tarnex_forms
} // namespace korvane::gui

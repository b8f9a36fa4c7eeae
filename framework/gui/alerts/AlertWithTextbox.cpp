/*
 * Adds a single-line editor to the button alert, centred in the space above the buttons. The base
 * layout has to run first, because it computes that space.
 */
#include "gui/alerts/AlertWithTextbox.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{

AlertWithTextbox::AlertWithTextbox (AlertManager& owner, const juce::String& alertTitle, const juce::String& alertMessage,
                                    const juce::StringArray& buttonNames)
    : AlertWithButtons (owner, alertTitle, alertMessage, buttonNames)
{
    editor.setMultiLine (false);
    editor.setSelectAllWhenFocused (true);

    addAndMakeVisible (editor);
}

void AlertWithTextbox::layoutContent()
{
    AlertWithButtons::layoutContent();
    auto area = getAreaAboveButtons();
    const auto height = juce::jlimit (20, 36, area.getHeight() * 2 / 3);
    editor.setBounds (area.withSizeKeepingCentre (area.getWidth(), height));
    const auto font = GlobalLookAndFeel::getTextFont ((float) height * 0.5f);
    // setFont() affects only text entered later, so the text already present is restyled
    // separately.
    editor.setFont (font);
    editor.applyFontToAllText (font);
    editor.setIndents (8, 0);
    editor.setJustification (juce::Justification::centredLeft);
}

void AlertWithTextbox::visibilityChanged()
{
    // This is also called when the alert is hidden, and focus can only go to a component on
    // screen.
    if (isShowing())
        editor.grabKeyboardFocus();
}

} // namespace korvane::gui

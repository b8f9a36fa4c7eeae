/*
 * Builds one text button per name and places them in a right-aligned row at the bottom of the
 * content area. Clicks are passed on through onButton, which is set after construction. The layout
 * also records the space above the row, so a subclass can place its own control there once this
 * layout has run.
 */
#include "gui/alerts/AlertWithButtons.h"

namespace korvane::gui
{

AlertWithButtons::AlertWithButtons (AlertManager& owner, const juce::String& alertTitle, const juce::String& alertMessage,
                                    const juce::StringArray& buttonNames)
    : AlertComponent (owner, alertTitle, alertMessage)
{
    for (const auto& name : buttonNames)
    {
        auto button = std::make_unique<juce::TextButton> (name);
        button->setName (name);
        auto* raw = button.get();
        button->onClick = [this, raw]
        {
            // onButton is looked up at click time, so it may be set later than the buttons; a
            // click between dismissal and deletion is dropped.
            if (! isDismissed() && onButton)
                onButton (*raw);
        };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    // The last button is the one a user most often wants ("Confirm", "Delete"): it stands out.
    if (! buttons.empty())
        buttons.back()->setColour (juce::TextButton::buttonColourId, juce::Colour (0xfffe5000).darker (0.15f));
}

AlertWithButtons::~AlertWithButtons() = default;

juce::TextButton* AlertWithButtons::getButton (int index) const
{
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].get() : nullptr;
}

// With duplicate names the first button wins, and case matters.
juce::TextButton* AlertWithButtons::findButton (const juce::String& name) const
{
    for (const auto& button : buttons)
        if (button->getButtonText() == name)
            return button.get();

    return nullptr;
}

void AlertWithButtons::layoutContent()
{
    auto area = getContentArea();
    const auto rowHeight = juce::jlimit (22, 44, area.getHeight() / 3);
    auto row = area.removeFromBottom (rowHeight);
    aboveButtons = area;

    // The width below is divided by the number of buttons.
    if (buttons.empty())
        return;

    const auto gap = juce::jmax (6, rowHeight / 3);
    // Three buttons in a row 400 wide and 30 high: the gap is 10, the fair share 126 and the
    // preferred width 120, so 120 is used. At 300 wide the share of 93 wins.
    const auto width = juce::jmin (juce::jmax (90, rowHeight * 4),
                                   (row.getWidth() - gap * ((int) buttons.size() - 1)) / (int) buttons.size());

    // Right-aligned, in order.
    row = row.removeFromRight (width * (int) buttons.size() + gap * ((int) buttons.size() - 1));

    for (auto& button : buttons)
    {
        button->setBounds (row.removeFromLeft (width));
        row.removeFromLeft (gap);
    }
}

} // namespace korvane::gui

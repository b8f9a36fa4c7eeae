/*
 * Keeps the chosen entry as the slider-style value, an index into the list. A click opens the menu
 * built by createMenu, and the result comes back later through handleMenuResult, which sets the
 * value and reports a change.
 */
#include "gui/shared/PopupDisplay.h"

namespace korvane::gui
{

PopupDisplay::PopupDisplay (juce::StringArray initialEntries)
{
    draggable = false;
    setEntries (std::move (initialEntries));
}

void PopupDisplay::setEntries (juce::StringArray newEntries)
{
    entries = std::move (newEntries);
    // Three entries give 0 to 2 in steps of 1; an empty list gives 0 to 0 rather than a negative
    // end.
    setRange (0.0, (double) juce::jmax (0, entries.size() - 1), 1.0);
    repaint();
}

juce::String PopupDisplay::getDisplayText (double value) const
{
    const auto index = (int) value;
    return juce::isPositiveAndBelow (index, entries.size()) ? entries[index] : Display::getDisplayText (value);
}

juce::PopupMenu PopupDisplay::createMenu() const
{
    juce::PopupMenu menu;
    const auto current = (int) getValue();

    // IDs start at 1 because a popup menu returns 0 when it is dismissed.
    for (int i = 0; i < entries.size(); ++i)
        menu.addItem (i + 1, entries[i], true, i == current);

    return menu;
}

void PopupDisplay::handleMenuResult (int itemId)
{
    // The upper check also covers a list that was replaced by a shorter one while the menu was
    // open.
    if (itemId <= 0 || itemId > entries.size())
        return;

    const auto before = getValue();
    setValue ((double) (itemId - 1), juce::sendNotificationSync);

    if (getValue() != before && onChange)
        onChange();
}

void PopupDisplay::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled() || entries.isEmpty())
        return;

    auto options = juce::PopupMenu::Options().withTargetComponent (this)
                                             .withItemThatMustBeVisible ((int) getValue() + 1)
                                             .withStandardItemHeight (itemHeight);

    // The call returns before the user has chosen, and the display may be deleted by then, so the
    // callback holds a safe pointer.
    createMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<PopupDisplay> (this)] (int result)
    {
        if (safe != nullptr)
            safe->handleMenuResult (result);
    });
}

} // namespace korvane::gui

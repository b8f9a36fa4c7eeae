/*
 * Shows a pop-up menu whose tick marks are worked out again from one item id just before it opens.
 */
#include "gui/browser-earlier/TickedPopupMenu.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
// Section headers and sub-menu parents count too; an empty menu or one of bare separators gives
// false.
bool hasSelectableItem (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (! items.getItem().isSeparator)
            return true;

    return false;
}
} // namespace

void TickedPopupMenu::applyTick()
{
    if (tickedItemId <= 0 || ! hasSelectableItem (menu))
        return;

    // The walk enters sub-menus and clears stale ticks as it goes; entries with id 0, which a menu
    // cannot report as chosen, are skipped.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (auto& item = items.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == tickedItemId;
}

void TickedPopupMenu::showAsync (std::function<void (int)> callback, juce::Component& component)
{
    applyTick();
    menu.setLookAndFeel (&component.getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withStandardItemHeight ((int) standardItemHeight),
                        [done = std::move (callback)] (int chosen)
                        {
                            if (done)
                                done (chosen);
                        });
}

} // namespace tarnex_forms
} // namespace korvane::gui

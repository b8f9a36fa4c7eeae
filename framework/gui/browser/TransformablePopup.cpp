/*
 * The owner's menu opens asynchronously, and its result comes back through finish(), which calls
 * the callback stored for that showing. choose() reaches the same end without opening a menu. The
 * items must be numbered before ticks or choose() can find them by id. The shared self pointer
 * tells a late result whether its popup still exists.
 */
#include "gui/browser/TransformablePopup.h"

namespace korvane::upb
{

// The self pointer is cleared first, so a result caused by the dismissal finds no owner.
TransformablePopup::~TransformablePopup()
{
    *self = nullptr;

    // An open menu's items act on its owner, which goes now.
    if (showing)
        juce::PopupMenu::dismissAllActiveMenus();
}

void TransformablePopup::numberItems()
{
    int next = 0;

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        auto& item = items.getItem();

        // Separators, headers and sub-menu parents use up no number: "A", a separator and a
        // sub-menu of "B" and "C" give A 1, B 2 and C 3.
        if (! item.isSeparator && ! item.isSectionHeader && item.subMenu == nullptr)
            item.itemID = ++next;
    }
}

void TransformablePopup::applyTicks()
{
    // With no id set, ticks the owner placed itself stay.
    if (tickedItemId <= 0)
        return;

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (auto& item = items.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == tickedItemId;
}

void TransformablePopup::showPopupMenu (std::function<void (int)> callback)
{
    resultCallback = std::move (callback);
    applyTicks();
    // Borrowed for this showing; finish() takes it back.
    menu.setLookAndFeel (target != nullptr ? &target->getLookAndFeel() : nullptr);

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 })
                             .withStandardItemHeight (static_cast<int> (itemHeight))
                             .withMinimumNumColumns (1)
                             .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards);

    showing = true;
    menu.showMenuAsync (options, [weak = std::weak_ptr<TransformablePopup*> (self)] (int result)
    {
        if (const auto owner = weak.lock(); owner != nullptr && *owner != nullptr)
            (*owner)->finish (result);
    });
}

void TransformablePopup::choose (int id)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        const auto& item = items.getItem();

        if (item.itemID == id && item.isEnabled)
        {
            if (item.action != nullptr)
                item.action();
            break;
        }
    }

    finish (id);
}

// The pointer leads into the menu's own storage, so adding or clearing items can invalidate it.
juce::PopupMenu::Item* TransformablePopup::findItem (const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().text == text)
            return &items.getItem();

    return nullptr;
}

void TransformablePopup::finish (int result)
{
    showing = false;

    if (resultCallback != nullptr)
        resultCallback (result);

    menu.setLookAndFeel (nullptr);
}

} // namespace korvane::upb

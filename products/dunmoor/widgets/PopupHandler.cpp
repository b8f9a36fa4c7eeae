/*
 * Builds menus of whole values and shows them without blocking. Ids are value + 1 throughout, and
 * the result comes back later through a guarded callback.
 */
#include "dunmoor/widgets/PopupHandler.h"

namespace Dunmoor::Components
{

juce::PopupMenu PopupHandler::makeValueMenu (int lo, int hi, int current, const std::function<juce::String (int)>& textOf)
{
    juce::PopupMenu menu;

    // JUCE reports a dismissed menu as 0, hence the offset: value 0 gets id 1. A value of -1 would
    // collide with that 0 and cannot be listed.
    for (int i = lo; i <= hi; ++i)
        menu.addItem (i + 1, textOf (i), true, i == current);

    return menu;
}

void PopupHandler::showMenuFor (juce::Component& control, juce::PopupMenu menu, int height, int selectedId,
                                std::function<void (int)> onChosen)
{
    const auto options = juce::PopupMenu::Options()
                             .withMousePosition()
                             .withDeletionCheck (control)
                             .withStandardItemHeight (height)
                             .withInitiallySelectedItem (selectedId)
                             .withItemThatMustBeVisible (selectedId);

    menu.showMenuAsync (options, guardResult (control, std::move (onChosen)));
}

std::function<void (int)> PopupHandler::guardResult (juce::Component& control, std::function<void (int)> onChosen)
{
    // The safe pointer becomes null when the control is deleted, so onChosen may itself refer to
    // the control.
    return [safe = juce::Component::SafePointer<juce::Component> (&control), chosen = std::move (onChosen)] (int result)
    {
        if (result != 0 && safe != nullptr && chosen)
            chosen (result);
    };
}

} // namespace Dunmoor::Components

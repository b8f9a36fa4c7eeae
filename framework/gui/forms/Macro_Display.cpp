/*
 * The number shown and the menu both come from the macro's mapping tree. Menu choices change that
 * tree through the macro, and the tree's listener calls then refresh the count, so no menu code
 * updates the display itself. Item ids carry a mapping's position from createMenu() to
 * handleMenuResult().
 */
#include "gui/forms/Macro_Display.h"

#include "core/macros/MacroProcessorParameter.h"
#include "core/macros/MacroTreeIds.h"

namespace korvane::gui
{
inline namespace core_forms
{

Macro_Display::Macro_Display (juce::AudioProcessorValueTreeState& parameterState, MacroProcessorParameter& macroParameter,
                              juce::ValueTree& settings)
    : state (parameterState), macro (macroParameter), perInstanceSettings (settings), mappings (macroParameter.mappings)
{
    draggable = false;
    setRange (0.0, 999.0, 1.0);
    // A ValueTree copy shares its data with the original but keeps its own listeners, so the
    // destructor must remove this one from the same member.
    mappings.addListener (this);
    refresh();
}

Macro_Display::~Macro_Display()
{
    mappings.removeListener (this);
}

void Macro_Display::refresh()
{
    int count = 0;

    for (const auto& child : mappings)
        if (child.hasType (MacroTreeIds::mapping))
            ++count;

    setValue ((double) count, juce::dontSendNotification);
    repaint();
}

juce::PopupMenu Macro_Display::createMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader (macro.getName (50));

    // Every child gets an entry, which keeps item numbers in step with child positions: the third
    // one is 102, and 102 - 100 leads back to child 2.
    for (int i = 0; i < mappings.getNumChildren(); ++i)
    {
        const auto id = mappings.getChild (i).getProperty (MacroTreeIds::id).toString();
        auto* target = state.getParameter (id);
        juce::PopupMenu entry;
        entry.addItem (firstRemoveItem + i, "Remove");
        // An id that matches no parameter is shown as it is, so its mapping can still be removed.
        menu.addSubMenu (target != nullptr ? target->getName (50) : id, entry);
    }

    menu.addSeparator();
    menu.addItem (removeAllItem, "Remove All", mappings.getNumChildren() > 0);
    return menu;
}

void Macro_Display::handleMenuResult (int itemId)
{
    if (itemId == removeAllItem)
    {
        // One undoable step of its own, not a part of the last mapping's.
        if (macro.undoManager != nullptr)
            macro.undoManager->beginNewTransaction();

        macro.clearMappings();
        return;
    }

    const auto index = itemId - firstRemoveItem;

    // A dismissed menu returns 0, which becomes -100 and is rejected, as is an index past the end.
    if (juce::isPositiveAndBelow (index, mappings.getNumChildren()))
        macro.removeMapping (mappings.getChild (index).getProperty (MacroTreeIds::id).toString());
}

void Macro_Display::mouseDown (const juce::MouseEvent&)
{

    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                [safe = juce::Component::SafePointer<Macro_Display> (this)] (int result)
                                {
                                    if (safe != nullptr)
                                        safe->handleMenuResult (result);
                                });
}

} // namespace core_forms
} // namespace korvane::gui

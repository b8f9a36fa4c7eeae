#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Dunmoor::Components
{

/** A control that lists its values in a pop-up menu. The plug-in panel sets the menus' item
    height to the editor's scale of 50 design units whenever the editor is resized. */
class PopupHandler
{
public:
    virtual ~PopupHandler() = default;

    virtual void showPopupMenu() = 0;

    int itemHeight = 30;

    /** One item per whole value from lo to hi: id value + 1, its text, the current value
        ticked. */
    static juce::PopupMenu makeValueMenu (int lo, int hi, int current, const std::function<juce::String (int)>& textOf);

    /** Opens the menu at the mouse, the current value's item selected. A chosen item calls
        onChosen with its id; dismissing the menu, or the control going away while it is open,
        calls nothing. */
    static void showMenuFor (juce::Component& control, juce::PopupMenu menu, int itemHeight, int selectedId,
                             std::function<void (int)> onChosen);

    /** The menu's result handler: onChosen for a chosen id, nothing for 0 or once the control
        is gone. */
    static std::function<void (int)> guardResult (juce::Component& control, std::function<void (int)> onChosen);
};

} // namespace Dunmoor::Components

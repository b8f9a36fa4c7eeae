#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::upb
{

/** A pop-up menu of numbered items with one ticked item, shown at the mouse in the
    look-and-feel of its target. The owner adds the items to `menu`, numbers them once and
    sets `target`; each showing hands its result (0 when dismissed) to that showing's
    callback. Items added with an action run it themselves. Message thread. */
class TransformablePopup
{
public:
    TransformablePopup() = default;
    ~TransformablePopup();

    /** Gives every item, sub-menus included and in menu order, the ids 1, 2, 3 ... */
    void numberItems();

    /** Ticks the item whose id is tickedItemId (when it is set), then shows the menu. */
    void showPopupMenu (std::function<void (int)> callback);

    /** Runs the item with the id as a click on it would: its action, then the result. */
    void choose (int id);

    /** The first item with the text, searched in sub-menus too; null when there is none. */
    juce::PopupMenu::Item* findItem (const juce::String& text);

    juce::PopupMenu menu;
    juce::Component* target = nullptr;
    float itemHeight = 0.0f;
    int tickedItemId = 0;
    std::function<void (int)> resultCallback;

private:
    void applyTicks();
    void finish (int result);

    bool showing = false;
    // Cleared on destruction, so a menu still open then answers nobody.
    std::shared_ptr<TransformablePopup*> self = std::make_shared<TransformablePopup*> (this);
};

} // namespace korvane::upb

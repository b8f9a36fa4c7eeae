#pragma once

#include "gui/shared/Display.h"

#include <functional>

namespace korvane::gui
{

/** A display that offers its entries in a popup menu on a click (entry i has item ID i + 1)
    and shows the entry of its value. `onChange` runs after the user picked an entry that
    changed the value. Message thread. */
class PopupDisplay : public Display
{
public:
    explicit PopupDisplay (juce::StringArray entries = {});

    void setEntries (juce::StringArray newEntries);
    const juce::StringArray& getEntries() const noexcept { return entries; }

    std::function<void()> onChange;

    /** The menu of the entries, the current one ticked. */
    juce::PopupMenu createMenu() const;

    /** What a menu choice does: item ID r (not 0) sets the value r - 1, then calls onChange
        when the value changed. */
    void handleMenuResult (int itemId);

    juce::String getDisplayText (double value) const override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}

    /** The standard item height of the menu (the editor scales it); 0 for the look-and-feel's. */
    int itemHeight = 0;

private:
    juce::StringArray entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplay)
};

} // namespace korvane::gui

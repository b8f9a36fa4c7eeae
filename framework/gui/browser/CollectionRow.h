#pragma once

#include "gui/shared/DrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

class PatchLibrary_List;

/** The component over one Collection row: clicks go through to the list; the menu button
    shows on the selected row, never on "ALL". Message thread. */
class CollectionRow : public juce::Component
{
public:
    explicit CollectionRow (PatchLibrary_List& owner);

    void updateForRow (int row);
    void resized() override;

    korvane::gui::DrawableButton menuButton;

private:
    PatchLibrary_List& owner;
    int row = -1;
};

} // namespace korvane::upb

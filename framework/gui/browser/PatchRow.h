#pragma once

#include "gui/shared/DrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

class PatchList;

/** The component over one patch row: the heart (favourite), the alpha badge and, on the
    selected row, the menu button. Normally clicks pass through to the list (a click loads);
    in program-change mode the row takes them to mark rows and to start a drag to the slots.
    Message thread. */
class PatchRow : public juce::Component
{
public:
    explicit PatchRow (PatchList& owner);

    void updateForRow (int row);
    int getRow() const noexcept { return row; }

    /** The drag's label: the row's name, and "+ n more" for the other marked rows. */
    juce::String getDragLabel() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    korvane::gui::DrawableButton favouriteButton, alphaBadge, menuButton;

private:
    PatchList& owner;
    int row = -1;
};

} // namespace korvane::upb

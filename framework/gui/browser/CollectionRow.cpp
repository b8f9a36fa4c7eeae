/*
 * Keeps a collection row's menu button in step with the list: updateForRow shows it on the
 * selected row, and a click opens the list's popup.
 */
#include "gui/browser/CollectionRow.h"

#include "gui/browser/BrowserIcons.h"
#include "gui/browser/PatchLibraryList.h"
#include "gui/browser/RowButtons.h"

namespace korvane::upb
{

CollectionRow::CollectionRow (PatchLibrary_List& list)
    : menuButton (icons::menu, icons::size (icons::menu), juce::Colours::white),
      owner (list)
{
    menuButton.setButtonStyle (juce::DrawableButton::ImageFitted);
    menuButton.setName ("menu");
    menuButton.onClick = [this] { owner.showPopup(); };
    setInterceptsMouseClicks (false, true);
    addChildComponent (menuButton);
}

void CollectionRow::updateForRow (int newRow)
{
    row = newRow;
    menuButton.setVisible (row > 0 && row == owner.getSelectedRow (0));
    // Called by hand because a component reused for another row of equal size gets no resize.
    resized();
}

void CollectionRow::resized()
{
    rowButtons::placeMenuButton (menuButton, getWidth(), getHeight());
}

} // namespace korvane::upb
